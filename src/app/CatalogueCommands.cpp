/*
 * Prints what the type registry knows: the component catalogue as text, JSON or Markdown, and the
 * schema of scene files. Each command first checks its arguments and returns 2 with a message on
 * std::cerr if they are wrong, then registers the types, and only then builds and prints its Json.
 * The catalogue is one Json value; the text and Markdown printers walk its types and then its
 * records, sharing signature and defaultOf, while the JSON form is dumped as it is.
 */
#include "app/CatalogueCommands.h"

#include "app/GameSetup.h"
#include "app/scenario/JsonText.h"
#include "platform/scene/Catalogue.h"

#include <iostream>
#include <ostream>

namespace esc {

namespace {

// Builds one line for an operation: one named Move that takes a float and an int, returns a bool
// and is static gives "Move(float, int) -> bool  (static)". The keys "default" and "returns" may
// be absent and are tested with contains first, because reading a missing key through a const Json
// is not allowed; "name", "parameters" and "static" must be there.
std::string signature(const Json& op) {
  std::string out = op["name"].get<std::string>() + "(";
  bool first = true;
  for (const Json& parameter : op["parameters"]) {
    out += (first ? "" : ", ") + parameter["type"].get<std::string>();
    if (parameter.contains("default")) out += " = " + formatJson(parameter["default"]);
    first = false;
  }
  out += ")";
  if (op.contains("returns")) out += " -> " + op["returns"].get<std::string>();
  if (op["static"].get<bool>()) out += "  (static)";
  return out;
}

// A field without a default gives empty text, which cell then leaves as an empty table cell.
std::string defaultOf(const Json& field) { return field.contains("default") ? formatJson(field["default"]) : ""; }

void printText(const Json& catalogue, std::ostream& out) {
  for (const Json& type : catalogue["types"]) {
    out << type["name"].get<std::string>() << " (" << type["kind"].get<std::string>() << ")\n";
    for (const Json& field : type["fields"]) {
      out << "  " << field["name"].get<std::string>() << ": " << field["type"].get<std::string>();
      // Tested here as well as in defaultOf, so that a field without a default gets no " = " with
      // nothing after it.
      if (field.contains("default")) out << " = " << defaultOf(field);
      if (field["readOnly"].get<bool>()) out << "  (read only)";
      out << "\n";
    }
    for (const Json& op : type["operations"]) out << "  " << signature(op) << "\n";
  }
  for (const Json& record : catalogue["records"]) {
    out << record["name"].get<std::string>() << " (record)\n";
    for (const Json& field : record["fields"]) {
      out << "  " << field["name"].get<std::string>() << ": " << field["type"].get<std::string>() << " = "
          << defaultOf(field) << "\n";
    }
  }
}

// Table cells hold code: a bar inside one would end the cell.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  // Empty text gets no backticks, since a pair with nothing between them would show up as two
  // literal backticks.
  return out.empty() ? "" : "`" + out + "`";
}

void printMarkdown(const Json& catalogue, std::ostream& out) {
  out << "# Components\n\n"
         "<!-- Written by scripts/update-docs from `escapade components --markdown`; edit the declarations, not this page. -->\n\n"
         "Every type that scene files and scenarios can name, with the fields a scene file sets (type and the\n"
         "value a new component has) and the operations that scene events, buttons and `call` reach\n"
         "(parameter types, and defaults for those that may be left out). The types and the scene-file\n"
         "format are explained in [scene files](scene-files.md); values are written as described there.\n"
         "A *component* can be put on an object; an *abstract* type shares its fields and operations\n"
         "with its kinds (`Collider` with `BoxCollider`, ...); a *class* offers static operations only.\n"
         "Records are plain values written as JSON objects.\n";
  for (const Json& type : catalogue["types"]) {
    out << "\n## " << type["name"].get<std::string>() << "\n\n*" << type["kind"].get<std::string>() << "*\n";
    // A type with no fields gets no table, rather than a header with no rows; the operations list
    // below is left out in the same way.
    if (!type["fields"].empty()) {
      out << "\n| field | type | default |\n|---|---|---|\n";
      for (const Json& field : type["fields"]) {
        // A read-only field shows the plain words "read only" in the default column, even if the
        // catalogue has a default for it. They skip cell because they are not code.
        out << "| " << cell(field["name"].get<std::string>()) << " | " << cell(field["type"].get<std::string>()) << " | "
            << (field["readOnly"].get<bool>() ? std::string("read only") : cell(defaultOf(field))) << " |\n";
      }
    }
    if (!type["operations"].empty()) {
      out << "\n";
      for (const Json& op : type["operations"]) out << "- " << cell(signature(op)) << "\n";
    }
  }
  out << "\n# Records\n";
  for (const Json& record : catalogue["records"]) {
    out << "\n## " << record["name"].get<std::string>() << "\n\n| field | type | default |\n|---|---|---|\n";
    for (const Json& field : record["fields"]) {
      out << "| " << cell(field["name"].get<std::string>()) << " | " << cell(field["type"].get<std::string>()) << " | "
          << cell(defaultOf(field)) << " |\n";
    }
  }
}

}  // namespace

// Takes no argument or exactly one of the two flags; giving both is refused with 2, like an
// unknown one.
int runComponents(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() > 1 || (args.size() == 1 && args[0] != "--json" && args[0] != "--markdown")) {
    std::cerr << "escapade components takes only --json or --markdown\n";
    return 2;
  }
  // The catalogue describes registered types, so registration has to come before it is built.
  registerAllTypes();
  const Json catalogue = componentCatalogue();
  if (args.empty()) {
    printText(catalogue, out);
  } else if (args[0] == "--json") {
    out << catalogue.dump(2) << "\n";
  } else {
    // Only --markdown can get here, because the check at the top has turned away every other
    // argument. A new format has to be added both there and in this chain.
    printMarkdown(catalogue, out);
  }
  return 0;
}

int runSchema(const std::vector<std::string>& args, std::ostream& out) {
  if (!args.empty()) {
    std::cerr << "escapade schema takes no arguments\n";
    return 2;
  }
  registerAllTypes();
  out << sceneFileSchema().dump(2) << "\n";
  return 0;
}

}  // namespace esc
