#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "automation/variant.h"
#include "host/document_json.h"
#include "host/document_problem.h"

namespace kx::host {

// A document as it is written: objects keep the order their members are added in.
using Json = nlohmann::ordered_json;

// How a variant is written in a document: a "type" member, and a "value" member for the
// types that carry one.
//   EMPTY, NULL, NOTHING     no value
//   I2, I4                   a whole number within the type's range
//   R8                       a number, or "NaN", "Infinity", "-Infinity"
//   BOOL                     true or false (any boolean other than 0 is saved as true)
//   BSTR                     a string
//   R8 ARRAY                 "lower": the lower bound, "value": a list of R8 values
//   VARIANT ARRAY            "lower", "value": a list of {"type", "value"} items
// Objects other than Nothing cannot be written.

// Adds "type" (and "value", "lower") for the variant to `out`. Raises DocumentProblem for
// an object; `what` names the entry in the message.
void EncodeValue(const Variant& v, Json& out, const std::string& what);
// Reads the variant that `in` describes; raises DocumentProblem for an unknown type or a
// value that does not fit its type. Nested arrays are read as deep as the reader of the
// document lets them be (kDeepestNesting).
Variant DecodeValue(const ReadJson& in, const std::string& what);

}  // namespace kx::host
