// The data containers of the NetWeaver front: what RfcGetChars gives of a
// field (CHAR, DATE and TIME fields their declared number of characters,
// cut and padded; INT and packed numbers as digits), the values a container
// holds after its function was called, and the structure and table parts a
// function hands out. The state's lock is held.
#pragma once

#include <string>

#include "nw_interfaces.h"
#include "nw_state.h"

namespace rfcsim::nw {

struct FieldText {
  std::u16string text;
  std::size_t needed = 0;  // characters the buffer must hold
};

FieldText field_text(const FieldDesc& field, const std::string& value);

// The value of a field (or scalar parameter) of a container; empty before
// its function was called.
std::string field_value(const Container& container, const std::string& field);

// The part (structure or table) `name` of a function, made at the first
// request; null with `info` filled when it has none of that kind.
Container* part_of(const char* api, nwrfc::DATA_CONTAINER_HANDLE handle, const std::string& name,
                   ParameterKind kind, unsigned long& id, nwrfc::RFC_ERROR_INFO* info);

}  // namespace rfcsim::nw
