// The tree's image list: ten 16x16 pictures, drawn here in code, in the order the tree items
// name them by index (solution, project, application, state, function, transition, event
// handler, file, current state of a tracked application, the folder of other files).
#pragma once

#include <QImage>

namespace velmora::ui {

inline constexpr int kTreeImageCount = 10;
inline constexpr int kTreeImageSize = 16;

// The picture at index (0 to 9); a transparent picture for any other index.
QImage TreeImage(int index);

} // namespace velmora::ui
