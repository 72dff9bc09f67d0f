// The generator requests carried out by the source generator in the IDE: its documents are the
// IDE's text documents, its projects those of the IDE services, its message boxes and pane
// lines the add-in's, and the file type of new applications the add-in's setting.
#pragma once

#include <memory>

#include "generator_requests.h"

namespace velmora::lumbrix {

class IdeServices;

std::unique_ptr<GeneratorRequests> makeGeneratorBridge(IdeServices &services);

}  // namespace velmora::lumbrix
