// The failure of the parser kit: a table that cannot be read or fails its
// checks, a lexer that finds no token, a lexer and parser table that do not
// belong together. The message is plain ASCII.
#pragma once

#include <stdexcept>
#include <string>

namespace lr_parser {

class CParserKitException : public std::runtime_error {
  public:
    explicit CParserKitException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lr_parser
