#pragma once

#include <stdexcept>

namespace kx::host {

// What is wrong with a document or a value, said without the file's name, which the
// caller adds when it turns the problem into an automation error.
class DocumentProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kx::host
