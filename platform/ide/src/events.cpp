#include "ide/events.h"

namespace velmora::ide {

VcProjectEngineEvents *Events::getObject(std::string_view name) {
    return name == "VCProjectEngineEventsObject" ? &projectEngineEvents_ : nullptr;
}

} // namespace velmora::ide
