// An application's state chart as the state diagram texts that documentation sites render:
// Mermaid ("stateDiagram-v2") and PlantUML. Composite states nest their children, each
// composite's default child is entered from its initial pseudo-state ("[*] --> Child"),
// transitions are labelled by their event ("EV_TICK / OnTick" with the action), internal
// transitions and the entry and exit functions are written as the state's description lines.
#pragma once

#include <string>

#include "ramulo/chart/chart_model.h"

namespace velmora::cli {

enum class DiagramDialect { Mermaid, PlantUml };

std::string StateDiagramText(const ::velmora::ramulo::chart::ChartModel &model, DiagramDialect dialect);

} // namespace velmora::cli
