/*
 * Checks how operations declared on a type are chosen and called from JSON arguments. A call goes
 * through two stages: chooseOp picks an overload by name, count and kind of the arguments, or
 * gives an error text, and invoke then converts the arguments, fills in defaults and writes the
 * result as JSON. Most methods of the test component leave a text in `last` that names the
 * overload and the values it received, so a test can tell which one ran.
 */
#include "platform/reflect/Declaration.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineContext.h"

#include <gtest/gtest.h>

namespace esc {
namespace {

class Calc : public Component {
public:
  static constexpr std::string_view typeName = "ReflectCalc";
  static void declare(Declaration<Calc>& d) {
    // The casts are needed because the address of an overloaded method is ambiguous. Values after
    // the method are defaults for the last parameters: Fade's two belong to `in` and `curve`,
    // which leaves `duration` required. The order of the Take overloads shows in the error texts
    // below, which list them as declared here.
    d.op("Take", static_cast<void (Calc::*)(int)>(&Calc::Take))
        .op("Take", static_cast<void (Calc::*)(float)>(&Calc::Take))
        .op("Take", static_cast<void (Calc::*)(const std::string&)>(&Calc::Take))
        .op("Take", static_cast<void (Calc::*)(Ref<GameObject>)>(&Calc::Take))
        .op("Fade", &Calc::Fade, true, "linear")
        .op("Toggle", &Calc::Toggle, 0.3f)
        .op("Show", static_cast<void (Calc::*)()>(&Calc::Show))
        .op("Show", static_cast<void (Calc::*)(int)>(&Calc::Show), 1)
        .op("Twice", &Calc::Twice)
        .op("Where", &Calc::Where)
        .op("Label", &Calc::Label)
        .staticOp("Sum", &Calc::Sum);
  }

  void Take(int v) { last = "int " + std::to_string(v); }
  void Take(float v) { last = "float " + std::to_string(v); }
  void Take(const std::string& v) { last = "string " + v; }
  void Take(Ref<GameObject> v) { last = "ref " + (v ? v->name() : std::string("none")); }
  void Fade(float duration, bool in, std::string curve) {
    last = "fade " + std::to_string(duration) + (in ? " in " : " out ") + curve;
  }
  void Toggle(float duration) { last = "toggle " + std::to_string(duration); }
  void Show() { last = "show"; }
  void Show(int count) { last = "show " + std::to_string(count); }
  int Twice(int v) const { return 2 * v; }
  glm::vec3 Where() const { return {1, 2, 3}; }
  const std::string& Label() const { return last; }
  static int Sum(int a, int b) { return a + b; }

  std::string last;
};

// A class of static operations only, with no component behind it.
struct MathOps {
  static constexpr std::string_view typeName = "ReflectMathOps";
  // The default belongs to the last parameter, b, so a call with one argument compares it with 0.
  static void declare(Declaration<MathOps>& d) { d.staticOp("Max", &MathOps::Max, 0); }
  static int Max(int a, int b) { return a > b ? a : b; }
};

class OperationTest : public ::testing::Test {
protected:
  // Chooses the overload for `args` and calls it; the error text when none fits.
  OpResult call(std::string_view op, const char* args, Component* self = nullptr, const TypeInfo& type = typeInfo<Calc>()) {
    const Json parsed = Json::parse(args);
    const std::vector<Json> list(parsed.begin(), parsed.end());
    // The choice can fail before anything is called; its error is passed on, so refused names and
    // arguments reach a test the same way as a failure inside invoke.
    const Result<const OpInfo*> chosen = type.chooseOp(op, list);
    if (!chosen) return Error{chosen.error()};
    EngineContext context(engine);
    // With no component given, calc is passed even for a static operation of another type, such as
    // Max, which has no use for it.
    return (*chosen)->invoke(self ? self : &calc, list, context);
  }

  // Must stay the first member: members are initialised in order of declaration, and the two below
  // are created from it.
  Engine engine;
  GameObject& target = engine.createObject("Target");
  Calc& calc = engine.createObject("Calc").addComponent<Calc>();
};

struct ChoiceCase {
  const char* op;
  const char* args;
  const char* chosen;  // what the call leaves in `last`
};

TEST_F(OperationTest, OverloadChosenByTheNumberAndKindsOfArguments) {
  // The written form of a number decides, not its value: 3 goes to int but 3.0 to float. A string
  // beginning with "@" that names an object becomes a reference, other strings stay text, and null
  // is an empty reference.
  const ChoiceCase cases[] = {
      {"Take", "[3]", "int 3"},
      {"Take", "[-7]", "int -7"},
      {"Take", "[3.5]", "float 3.500000"},
      {"Take", "[3.0]", "float 3.000000"},
      {"Take", "[\"x\"]", "string x"},
      {"Take", "[\"\"]", "string "},
      {"Take", "[\"@Target\"]", "ref Target"},
      {"Take", "[null]", "ref none"},
      {"Show", "[]", "show"},
      {"Show", "[5]", "show 5"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.op) + c.args);
    // Without this, a call that ran nothing could pass on the text left by the case before.
    calc.last.clear();
    const OpResult result = call(c.op, c.args);
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(calc.last, c.chosen);
  }
}

TEST_F(OperationTest, TrailingParametersTakeTheirDefaults) {
  // With [0.5], `in` becomes true and `curve` "linear"; with [0.5, false] only `curve` is filled
  // in. The whole numbers 2 and 1 are accepted for a float here, as no int overload competes.
  const ChoiceCase cases[] = {
      {"Fade", "[0.5]", "fade 0.500000 in linear"},
      {"Fade", "[0.5, false]", "fade 0.500000 out linear"},
      {"Fade", "[2, false, \"ease\"]", "fade 2.000000 out ease"},
      {"Toggle", "[]", "toggle 0.300000"},
      {"Toggle", "[1]", "toggle 1.000000"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.op) + c.args);
    const OpResult result = call(c.op, c.args);
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(calc.last, c.chosen);
  }
}

TEST_F(OperationTest, RefusedCallsSayWhy) {
  struct Refusal {
    const char* op;
    const char* args;
    const char* error;
  };
  // Kinds convert one way only: a whole number may fill a float, but 1.5 does not fit Twice's int
  // and true fits no Take. Names are case sensitive, and a near miss such as "fade" adds a
  // suggestion.
  const Refusal cases[] = {
      {"Take", "[true]", "ReflectCalc.Take takes no such arguments: given (true); it accepts ReflectCalc.Take(int) or ReflectCalc.Take(float) or ReflectCalc.Take(string) or ReflectCalc.Take(GameObject)"},
      {"Take", "[1, 2]", "ReflectCalc.Take takes no such arguments: given (1, 2); it accepts ReflectCalc.Take(int) or ReflectCalc.Take(float) or ReflectCalc.Take(string) or ReflectCalc.Take(GameObject)"},
      {"Fade", "[]", "ReflectCalc.Fade takes no such arguments: given (); it accepts ReflectCalc.Fade(float, bool = true, string = \"linear\")"},
      {"Fade", "[1, true, \"a\", 4]", "ReflectCalc.Fade takes no such arguments: given (1, true, \"a\", 4); it accepts ReflectCalc.Fade(float, bool = true, string = \"linear\")"},
      {"Fade", "[\"slow\"]", "ReflectCalc.Fade takes no such arguments: given (\"slow\"); it accepts ReflectCalc.Fade(float, bool = true, string = \"linear\")"},
      {"Twice", "[1.5]", "ReflectCalc.Twice takes no such arguments: given (1.5); it accepts ReflectCalc.Twice(int)"},
      {"Explode", "[]", "ReflectCalc has no operation \"Explode\""},
      {"fade", "[1]", "ReflectCalc has no operation \"fade\" (did you mean \"Fade\"?)"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(std::string(c.op) + c.args);
    // A marker no operation writes: finding it afterwards proves that the refused call never
    // reached a method.
    calc.last = "untouched";
    const OpResult result = call(c.op, c.args);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
    EXPECT_EQ(calc.last, "untouched");
  }
}

TEST_F(OperationTest, UnresolvedReferenceArgumentIsAnError) {
  // Take also has a string overload, but the "@" text does not fall back to it; a misspelt object
  // name would otherwise pass as plain text.
  const OpResult result = call("Take", "[\"@Nowhere\"]");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().find("unresolved reference \"@Nowhere\""), std::string::npos) << result.error();
}

TEST_F(OperationTest, ReturnedValueIsWrittenAsJson) {
  const OpResult twice = call("Twice", "[21]");
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ(*twice, Json(42));
  EXPECT_EQ(*call("Where", "[]"), Json::parse("[1.0, 2.0, 3.0]"));
  calc.last = "label";
  EXPECT_EQ(*call("Label", "[]"), Json("label"));
  const OpResult none = call("Show", "[]");
  EXPECT_TRUE(none.ok());
  // A void operation succeeds with an empty optional, which keeps "returned nothing" apart from a
  // failed call.
  EXPECT_EQ(*none, std::nullopt);
}

TEST_F(OperationTest, StaticOperationsNeedNoComponent) {
  const TypeInfo& calcType = typeInfo<Calc>();
  // Looked up by hand instead of through call(), which would replace the null component with calc
  // and so hide a static operation that needs one.
  const OpInfo* sum = nullptr;
  for (const OpInfo& op : calcType.ops) {
    if (op.name == "Sum") sum = &op;
  }
  ASSERT_NE(sum, nullptr);
  EXPECT_TRUE(sum->isStatic);
  EngineContext context(engine);
  const std::vector<Json> args = {2, 3};
  EXPECT_EQ(*sum->invoke(nullptr, args, context), Json(5));

  // The registry lookup below depends on this; typeInfo alone does not enter a name there.
  registerType<MathOps>();
  const TypeInfo& math = typeInfo<MathOps>();
  EXPECT_FALSE(math.isComponent);
  EXPECT_EQ(TypeRegistry::global().find("ReflectMathOps"), &math);
  EXPECT_EQ(*call("Max", "[4, 9]", nullptr, math), Json(9));
  // A negative argument makes the default visible: the missing b is 0, which beats -4.
  EXPECT_EQ(*call("Max", "[-4]", nullptr, math), Json(0));
}

}  // namespace
}  // namespace esc
