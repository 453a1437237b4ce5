/*
 * Turns a simulated system's answers into what RfcGetChars returns, and hands out the structure
 * and table containers of a function container. field_value reads a part's values through its
 * owning function container, and only after that function was answered by a system. field_text
 * then shapes the value by the field's kind. part_of makes each part once and registers its id in
 * the owner's parts map, so that later requests for the same name get the same id. Callers hold
 * the state's lock.
 */
#include "nw_containers.h"

#include <cstdlib>

#include "answers.h"
#include "nw_texts.h"

namespace rfcsim::nw {

using namespace nwrfc;

FieldText field_text(const FieldDesc& field, const std::string& value) {
  FieldText result;
  switch (field.kind) {
    case FieldKind::kInt:
      // A value that is not a number becomes 0, and leading zeros drop, so "007" gives "7" and
      // needs 1 character.
      result.text = widen(std::to_string(std::strtol(value.c_str(), nullptr, 10)));
      result.needed = result.text.size();
      break;
    case FieldKind::kPacked:
      // An empty packed value (before any call) reads as "0", not as an empty string.
      result.text = widen(value.empty() ? "0" : value);
      result.needed = result.text.size();
      break;
    default:
      // CHAR, DATE and TIME fields always need their declared length, whatever the value's length,
      // so a shorter buffer fails even for a short value.
      result.text = cut_units(widen(value), field.length);
      result.needed = field.length;
      break;
  }
  return result;
}

// The value of a field (or scalar parameter) of a container; empty before
// the function was called.
std::string field_value(const Container& container, const std::string& field) {
  const Container* function = &container;
  // A part has no answer of its own: its values come from the function that owns it, and a missing
  // owner gives an empty value.
  if (container.kind != ContainerKind::kFunction) {
    auto owner = state().containers.find(container.owner);
    if (owner == state().containers.end()) return "";
    function = &owner->second;
  }
  if (!function->answered_by) return "";
  if (container.kind == ContainerKind::kFunction) {
    // A function's own scalars have fixed answers once it is answered; any other scalar of a
    // function stays empty.
    if (field == "CURRENT_RESOURCES") return "5";
    if (field == "MAXIMAL_RESOURCES") return "10";
    if (field == "RFC_LOGIN_COMPLETE") return "X";
    return "";
  }
  auto values = record_values(*function->answered_by, function->name);
  auto found = values.find(field);
  return found == values.end() ? "" : found->second;
}

// The part (structure or table) `name` of a function; null with `info`
// filled when it has none of that kind.
Container* part_of(const char* api, DATA_CONTAINER_HANDLE handle, const std::string& name,
                   ParameterKind kind, unsigned long& id, RFC_ERROR_INFO* info) {
  Container* function = find_container(handle);
  if (!function) {
    fail(info, api, invalid_handle("DATA_CONTAINER_HANDLE"));
    return nullptr;
  }
  const ParameterDesc* parameter =
      function->interface ? find_parameter(*function->interface, name) : nullptr;
  // Asking for a structure as a table (or the reverse) gets the same "not found" message as an
  // unknown name.
  if (!parameter || parameter->kind != kind) {
    fail(info, api, invalid_parameter("field '" + name + "' not found in " + function->name));
    return nullptr;
  }
  // Reuse keeps exactly one container per part name and function, so repeated requests return the
  // same id.
  auto existing = function->parts.find(name);
  if (existing != function->parts.end()) {
    id = existing->second;
    return &state().containers[id];
  }
  id = state().next_container++;
  unsigned long owner = id_of(handle);
  Container& part = state().containers[id];
  part.kind = kind == ParameterKind::kTable ? ContainerKind::kTable : ContainerKind::kStructure;
  part.name = name;
  part.owner = owner;
  part.parameter = parameter;
  // The owner learns the new part here, so the next request for the same name takes the branch
  // above.
  state().containers[owner].parts[name] = id;
  return &part;
}

}  // namespace rfcsim::nw
