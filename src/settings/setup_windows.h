// Behaviour of the setup windows. Apart from Define Label's "Set" their
// controls only hold values, which the rest of the program reads on use.
#pragma once

namespace plexa {

// Define Label "Set": a non-empty "Label:" becomes the base window's title;
// an empty one changes nothing.
void DefineLabelSet();

}  // namespace plexa
