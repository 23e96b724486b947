#pragma once

// The KestrixDAQ SDK: the AnalogIO control embedded in a C++ program.
#include "kestrix/control.h"
#include "kestrix/version.h"
