#pragma once

// What the SDK's shared library exports: its classes, and nothing of the control's
// insides that it holds a copy of.
#define KESTRIX_API __attribute__((visibility("default")))
