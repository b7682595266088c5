#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace esc {

// A script that plays the window by itself, for tests and recordings: each line is
// "FRAME ACTION ...", and its action is pushed into SDL's event queue (so it takes the path a
// real key or mouse takes) just before that frame runs:
//   30 key down W        30 key up W        30 key tap Return
//   40 mouse move 25 0   (pointer motion in pixels, right and down)
//   41 mouse at 320 200  (the pointer to that place in the window, pixels from its top-left)
//   42 mouse on Canvas/StartButton   (the pointer to the centre of that UI object)
//   45 mouse down Left   46 mouse up Left
//   47 touch down 0.5 0.4   48 touch move 0.6 0.4   49 touch up 0.6 0.4
//                        (finger 1, at fractions of the window's width and height)
//   52 touch down 0.8 0.7 2   (a second finger beside it: the finger's number comes last)
//   51 touch down on Canvas/ShopButton   (a finger at the centre of that UI object)
//   50 key tap F1        (the inspector)
//   90 capture OUT.png   (the window's pixels after that frame is drawn)
//   91 quit
struct PlayAction {
  long frame = 0;
  std::string verb;  // "key", "mouse", "touch", "capture", "quit"
  std::vector<std::string> words;
};

// The actions in frame order; an error names the line that cannot be read.
Result<std::vector<PlayAction>> readPlayScript(const std::filesystem::path& file);

}  // namespace esc
