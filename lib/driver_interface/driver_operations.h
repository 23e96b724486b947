#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The board driver's operations, written out once. Everything that has to name every
// operation (the driver interface, the logging layer, the scripted failures, the C
// export and the loader of the driver library) expands these lists instead of
// repeating them, so an operation added, renamed or retyped here changes them all.
//
// KX_DRIVER_BOARD_OPERATIONS(OP) calls OP(NAME, ARG, ...) for each operation of the
// board driver, in its order; KX_DRIVER_ERROR_REPORT(OP) does the same for the error
// report, which lives in a library of its own. Each ARG is a parenthesised form:
//   (IN, TYPE, NAME)           a scalar the caller passes
//   (OUT, TYPE, NAME)          a scalar the driver writes (a reference; a pointer in C)
//   (ARRAY, TYPE, NAME, COUNT) an array of TYPE (const TYPE when the driver only reads
//                              it) whose length the caller gives in the argument COUNT
//   (LIST, TYPE, NAME, COUNT)  an ARRAY that a log prints in full
//   (TEXT, TYPE, NAME)         a text (a NUL-terminated ANSI string in C)
// Every operation returns a 16-bit status, 0 for success. KX_DRIVER_MAP(M, ARG, ...)
// turns the forms into a comma-separated list through M(FORM, TYPE, NAME[, COUNT]), and
// KX_DRIVER_PARAMS and KX_DRIVER_NAMES are the two such lists that most code needs.
#define KX_DRIVER_BOARD_OPERATIONS(OP)                                                           \
  OP(AI_VRead, (IN, int16_t, device), (IN, int16_t, channel), (IN, int16_t, gain),               \
     (OUT, double, volts))                                                                       \
  OP(AO_VWrite, (IN, int16_t, device), (IN, int16_t, channel), (IN, double, volts))              \
  OP(DAQ_Config, (IN, int16_t, device), (IN, int16_t, startTrigger),                             \
     (IN, int16_t, externalConversion))                                                          \
  OP(DAQ_Start, (IN, int16_t, device), (IN, int16_t, channel), (IN, int16_t, gain),              \
     (ARRAY, int16_t, raw, count), (IN, int32_t, count), (IN, int16_t, timebase),                \
     (IN, int16_t, interval))                                                                    \
  OP(DAQ_Check, (IN, int16_t, device), (OUT, int16_t, stopped), (OUT, int32_t, retrieved))       \
  OP(DAQ_Clear, (IN, int16_t, device))                                                           \
  OP(DAQ_VScale, (IN, int16_t, device), (IN, int16_t, channel), (IN, int16_t, gain),             \
     (IN, double, gainAdjust), (IN, double, offset), (IN, int32_t, count),                       \
     (ARRAY, const int16_t, raw, count), (ARRAY, double, volts, count))                          \
  OP(SCAN_Setup, (IN, int16_t, device), (IN, int16_t, channelCount),                             \
     (LIST, const int16_t, channels, channelCount), (LIST, const int16_t, gains, channelCount))  \
  OP(SCAN_Start, (IN, int16_t, device), (ARRAY, int16_t, raw, totalCount),                       \
     (IN, int32_t, totalCount), (IN, int16_t, sampleTimebase), (IN, int16_t, sampleInterval),    \
     (IN, int16_t, scanTimebase), (IN, int16_t, scanInterval))                                   \
  OP(Select_Signal, (IN, int16_t, device), (IN, int32_t, signal), (IN, int32_t, source),         \
     (IN, int32_t, sourceSpec))                                                                  \
  OP(Configure_HW_Analog_Trigger, (IN, int16_t, device), (IN, int32_t, onOff),                   \
     (IN, int32_t, lowValue), (IN, int32_t, highValue), (IN, int32_t, mode),                     \
     (IN, int32_t, source))                                                                      \
  OP(WFM_Scale, (IN, int16_t, device), (IN, int16_t, channel), (IN, int32_t, count),             \
     (IN, double, gain), (ARRAY, const double, volts, count), (ARRAY, int16_t, raw, count))      \
  OP(WFM_Load, (IN, int16_t, device), (IN, int16_t, channelCount),                               \
     (LIST, const int16_t, channels, channelCount), (ARRAY, const int16_t, raw, count),          \
     (IN, int32_t, count), (IN, int32_t, iterations), (IN, int16_t, mode))                       \
  OP(WFM_ClockRate, (IN, int16_t, device), (IN, int16_t, group), (IN, int16_t, clock),           \
     (IN, int16_t, timebase), (IN, int32_t, updateInterval), (IN, int16_t, mode))                \
  OP(WFM_Group_Control, (IN, int16_t, device), (IN, int16_t, group), (IN, int16_t, operation))   \
  OP(WFM_Check, (IN, int16_t, device), (IN, int16_t, channel), (OUT, int16_t, stopped),          \
     (OUT, int32_t, iterations), (OUT, int32_t, points))                                         \
  OP(Get_DAQ_Device_Info, (IN, int16_t, device), (IN, int32_t, infoType), (OUT, int32_t, value)) \
  OP(DAQ_Rate, (IN, double, rate), (IN, int16_t, units), (OUT, int16_t, timebase),               \
     (OUT, int16_t, interval))                                                                   \
  OP(WFM_Rate, (IN, double, rate), (IN, int16_t, units), (OUT, int16_t, timebase),               \
     (OUT, int32_t, interval))                                                                   \
  OP(SCAN_Demux, (ARRAY, int16_t, raw, totalCount), (IN, int32_t, totalCount),                   \
     (IN, int16_t, channelCount), (IN, int16_t, muxBoards))                                      \
  OP(DAQ_Ring_Config, (IN, int16_t, device), (IN, int16_t, onOff))                               \
  OP(DAQ_Ring_Check, (IN, int16_t, device), (OUT, int16_t, ready), (OUT, int16_t, stopped))      \
  OP(DAQ_Ring_Transfer, (IN, int16_t, device), (ARRAY, int16_t, buffer, count),                  \
     (IN, int32_t, count), (OUT, int32_t, points), (OUT, int16_t, stopped))

#define KX_DRIVER_ERROR_REPORT(OP) \
  OP(NIDAQErrorHandler, (IN, int16_t, status), (TEXT, char, callName), (IN, int16_t, reserved))

#define KX_DRIVER_OPERATIONS(OP) KX_DRIVER_BOARD_OPERATIONS(OP) KX_DRIVER_ERROR_REPORT(OP)

// KX_DRIVER_MAP(M, ARG, ...): M(FORM, TYPE, NAME[, COUNT]) for each ARG, comma-separated.
#define KX_DRIVER_CAT(a, b) KX_DRIVER_CAT_(a, b)
#define KX_DRIVER_CAT_(a, b) a##b
#define KX_DRIVER_COUNT(...) KX_DRIVER_COUNT_(__VA_ARGS__, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define KX_DRIVER_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, n, ...) n
#define KX_DRIVER_MAP(M, ...) \
  KX_DRIVER_CAT(KX_DRIVER_MAP_, KX_DRIVER_COUNT(__VA_ARGS__))(M, __VA_ARGS__)
#define KX_DRIVER_MAP_1(M, a) M a
#define KX_DRIVER_MAP_2(M, a, ...) M a, KX_DRIVER_MAP_1(M, __VA_ARGS__)
#define KX_DRIVER_MAP_3(M, a, ...) M a, KX_DRIVER_MAP_2(M, __VA_ARGS__)
#define KX_DRIVER_MAP_4(M, a, ...) M a, KX_DRIVER_MAP_3(M, __VA_ARGS__)
#define KX_DRIVER_MAP_5(M, a, ...) M a, KX_DRIVER_MAP_4(M, __VA_ARGS__)
#define KX_DRIVER_MAP_6(M, a, ...) M a, KX_DRIVER_MAP_5(M, __VA_ARGS__)
#define KX_DRIVER_MAP_7(M, a, ...) M a, KX_DRIVER_MAP_6(M, __VA_ARGS__)
#define KX_DRIVER_MAP_8(M, a, ...) M a, KX_DRIVER_MAP_7(M, __VA_ARGS__)

// Dispatches on the form: KX_DRIVER_FORM(PREFIX, FORM, ...) is PREFIX##FORM(...).
#define KX_DRIVER_FORM(prefix, form, ...) KX_DRIVER_CAT(prefix, form)(__VA_ARGS__)

// The arguments as C++ parameters of the driver interface: outputs are references,
// arrays are spans over the caller's buffers, texts are string views.
#define KX_DRIVER_PARAM(form, ...) KX_DRIVER_FORM(KX_DRIVER_PARAM_, form, __VA_ARGS__)
#define KX_DRIVER_PARAM_IN(type, name) type name
#define KX_DRIVER_PARAM_OUT(type, name) type& name
#define KX_DRIVER_PARAM_ARRAY(type, name, count) std::span<type> name
#define KX_DRIVER_PARAM_LIST(type, name, count) std::span<type> name
#define KX_DRIVER_PARAM_TEXT(type, name) std::basic_string_view<type> name
#define KX_DRIVER_PARAMS(...) (KX_DRIVER_MAP(KX_DRIVER_PARAM, __VA_ARGS__))

// The arguments by name, for passing a call on unchanged.
#define KX_DRIVER_NAME(form, type, name, ...) name
#define KX_DRIVER_NAMES(...) (KX_DRIVER_MAP(KX_DRIVER_NAME, __VA_ARGS__))

// Declares every operation as an override, for the classes that implement the interface.
#define KX_DRIVER_DECLARE_OVERRIDE(name, ...) int16_t name KX_DRIVER_PARAMS(__VA_ARGS__) override;
#define KX_DRIVER_OVERRIDES KX_DRIVER_OPERATIONS(KX_DRIVER_DECLARE_OVERRIDE)

namespace kx {

// The names of the driver's operations, in the order of the lists above.
#define KX_DRIVER_NAME_OF(name, ...) #name,
inline constexpr std::string_view kDriverOperationNames[] = {
    KX_DRIVER_OPERATIONS(KX_DRIVER_NAME_OF)};
#undef KX_DRIVER_NAME_OF

}  // namespace kx
