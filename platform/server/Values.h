#pragma once
// Values of the command language are the wire's typed values: NA (of a type), Boolean,
// Long, Single, Double, String and ID.
#include <optional>
#include <string>

#include "Wire.h"

namespace divoze {

wire::Value NA();  // an NA of type String
wire::Value Text(std::string s);
bool IsText(const wire::Value& v);

// The value as show writes it: texts as they are, numbers in their shortest form with a
// period, Booleans YES or NO, NA as NA.
std::string ValueText(const wire::Value& v);

// The value as a Boolean: a Boolean; a number (non-zero is true); the texts YES, NO, TRUE,
// FALSE in any case. Nothing for anything else, NA included.
std::optional<bool> AsBoolean(const wire::Value& v);

// The value as a whole number: a Long, or a Double with no fraction within 32 bits.
std::optional<std::int32_t> AsLong(const wire::Value& v);

}  // namespace divoze
