#include "ide/events.h"

namespace velmora::ide {

VcProjectEngineEvents *Events::GetObject(std::string_view name) {
    return name == "VCProjectEngineEventsObject" ? &projectEngineEvents_ : nullptr;
}

} // namespace velmora::ide
