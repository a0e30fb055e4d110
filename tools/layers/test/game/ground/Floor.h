#pragma once

// The lower folder, looking up: the include the checker must refuse.
#include "tower/Roof.h"
