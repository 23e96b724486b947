#pragma once

// The first statement of each operation of the simulated board: a configured fault
// for the operation (named by the function itself) makes it return at once, doing
// nothing else.
#define KX_SIM_FAULT()                                              \
  do {                                                              \
    if (const int16_t fault = faults_.Next(__func__)) return fault; \
  } while (false)
