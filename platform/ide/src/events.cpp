// The IDE's four event sources. A sink unadvised while an event is raised gets no more calls of it.
#include "ide/events.h"

namespace velmora::ide {

VcProjectEngineEvents *Events::GetObject(std::string_view name) {
    return name == "VCProjectEngineEventsObject" ? &projectEngineEvents_ : nullptr;
}

} // namespace velmora::ide
