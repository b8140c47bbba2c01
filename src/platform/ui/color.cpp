#include "platform/ui/color.hpp"
