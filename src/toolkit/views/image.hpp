#pragma once

#include "toolkit/views/view.hpp"

#include <string>

namespace tavrin::ui {

// A system symbol, sized by the environment's font and drawn in its foreground
// style. A name the symbol table lacks draws nothing and takes no room.
class Image : public View {
public:
    static Image systemName(std::string name);

private:
    explicit Image(View view);
};

} // namespace tavrin::ui
