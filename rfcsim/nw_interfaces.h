// The interfaces of the two function modules a simulated system knows, as
// its dictionary describes them to the NetWeaver front: parameters, the
// records of the structured ones with each field's kind and declared length
// (in characters), and which parameters are tables.
#pragma once

#include <cstddef>
#include <string>

namespace rfcsim::nw {

enum class FieldKind { kChar, kDate, kTime, kInt, kPacked };

struct FieldDesc {
  const char* name;
  FieldKind kind;
  unsigned length;  // characters a CHAR, DATE or TIME field holds
};

struct RecordDesc {
  const char* name;  // the structure's name in the dictionary
  const FieldDesc* fields;
  std::size_t count;
};

enum class ParameterKind { kScalar, kStructure, kTable };

struct ParameterDesc {
  const char* name;
  ParameterKind kind;
  FieldDesc scalar;          // a scalar parameter's kind and length
  const RecordDesc* record;  // the row or record of the others
};

struct InterfaceDesc {
  const char* name;
  const ParameterDesc* parameters;
  std::size_t count;
};

// The interface of `function` (upper case), null for any other.
const InterfaceDesc* find_interface(const std::string& function);

// Structure and table parameters: each costs a lookup without the
// round-trip optimisation two more round trips.
unsigned structured_parameters(const InterfaceDesc& interface);

const ParameterDesc* find_parameter(const InterfaceDesc& interface, const std::string& name);
const FieldDesc* find_field(const RecordDesc& record, const std::string& name);

}  // namespace rfcsim::nw
