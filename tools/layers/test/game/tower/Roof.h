#pragma once

#include "ground/Floor.h"
