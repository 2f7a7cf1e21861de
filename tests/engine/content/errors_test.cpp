// Every kind of broken content file, with the one message it gets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "engine/content/content_loader.h"
#include "tests/engine/content/content_fixture.h"

namespace {

using namespace content_test;

// What a case loads: the scene "scenes/s.json", or another kind of file.
enum class Load { Scene, Template, SceneList, Folder };

// One row of the table: what to write to disk, what to load and the full message expected. Rows
// are filled by position, so the order of the members matters, and a row that gives a target must
// give load before it. The last two have defaults, which lets the many scene rows stop after the
// expected text.
struct ErrorCase {
    // Shown by SCOPED_TRACE when a row fails; it has no effect on the load.
    const char* what;
    std::string scene;  // written to scenes/s.json when not empty
    // Further files as pairs of path and text, with paths relative to the content folder. Rows
    // about templates, pictures or resource folders put their files here.
    std::vector<std::pair<std::string, std::string>> files;
    // Compared as a whole with Message(), so positions, suggestions and the chain of referring
    // files all have to match.
    std::string expected;
    Load load = Load::Scene;
    std::string target = "scenes/s.json";  // path or folder name to load
};

// A scene with one object "O" holding one component.
std::string OneComponent(const std::string& type, const std::string& fields) {
    // The expected columns depend on the exact spacing of this text. The key "type" stands at
    // column 44, and the first key inside the fields at 67 plus the length of the type name: 73
    // for Health, 72 for Armor, 77 for Everything and 70 for Bar. Adding or removing a space here
    // shifts the positions expected in the rows built with it.
    return R"({"objects": [{"name": "O", "components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]}]}";
}

// Expected messages give the file, then line and column counted from 1, then the object, component
// and field where known, then the problem. A wrong value under a key is reported at the key's
// opening quote, a wrong list element at the element itself. In {"steps": [1, "two"]} on
// Everything, the key is at column 77, but the error is at 90, where "two" begins, and the field
// is named steps[1]. Input that is cut off is reported just past its end: {"objects": [ has 13
// characters, so the error is at 1:14.
const std::vector<ErrorCase>& Cases() {
    // When one file pulls in another, the message starts with the file that is broken and then
    // lists the references outwards. In the row with an error inside a template, b.json comes
    // first, then a.json at 2:4, then the scene. Suggestions come from the names valid at that
    // place, so adding a field to a fixture component or an object key to the loader changes the
    // lists in these texts.
    static const std::vector<ErrorCase> cases = {
        // --- files and JSON
        {"missing file", "", {}, "scenes/s.json: file not found"},
        {"bad JSON",
         "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}",
         {},
         "scenes/s.json:3:3: bad JSON: syntax error while parsing array - unexpected '{'; expected ']'"},
        {"cut off", "{\"objects\": [", {}, "scenes/s.json:1:14: bad JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"key given twice", "{\"objects\": [{\"name\": \"A\",\n  \"name\": \"B\"}]}", {},
         "scenes/s.json:2:3: key \"name\" is given twice in the same object"},
        {"not a scene", "[1, 2]", {}, "scenes/s.json:1:1: a scene file holds {\"objects\": [...]}, got an array of 2"},
        {"no objects", "{\"name\": \"S\"}", {}, "scenes/s.json:1:1: missing key \"objects\" (the scene's root objects)"},
        {"unknown scene key", "{\"objcts\": []}", {},
         "scenes/s.json:1:2: unknown key \"objcts\" in a scene file (did you mean \"objects\"?) (keys: name, objects)"},
        // Positions at the edges of lines: the first character of a line,
        // Windows line ends, the end of a file that ends with a line break.
        {"key at the start of a line", "{\n\"objects\": [],\n\n\"objcts\": 1\n}", {},
         "scenes/s.json:4:1: unknown key \"objcts\" in a scene file (did you mean \"objects\"?) (keys: name, objects)"},
        {"Windows line ends", "{\r\n  \"objects\": [],\r\n  \"nme\": 1\r\n}", {},
         "scenes/s.json:3:3: unknown key \"nme\" in a scene file (did you mean \"name\"?) (keys: name, objects)"},
        {"cut off after a line break", "{\"objects\": [\n", {},
         "scenes/s.json:2:1: bad JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        // --- objects
        {"unknown object key", R"({"objects": [{"name": "Gate", "postion": [0, 0, 0]}]})", {},
         "scenes/s.json:1:31: object \"Gate\": unknown key \"postion\" in an object (did you mean \"position\"?) (keys: "
         "id, name, template, tag, layer, active, position, rotation, scale, components, children)"},
        {"missing name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})", {},
         "scenes/s.json:1:41: object \"A\": missing key \"name\""},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", {},
         "scenes/s.json:1:28: object \"A\": a layer is a whole number from 0 to 31, got number 32"},
        {"zero quaternion", R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 0]}]})", {},
         "scenes/s.json:1:28: object \"A\": a rotation is [x, y, z] in degrees or a non-zero quaternion [x, y, z, w], "
         "got an array of 4"},
        {"duplicate id", R"({"objects": [{"name": "A", "id": "door"}, {"name": "B", "children": [{"name": "C", "id": "door"}]}]})", {},
         "scenes/s.json:1:84: object \"B/C\": duplicate id \"door\" (already used by object \"A\")"},
        // --- components and fields
        {"unknown component type", OneComponent("Helth", "{}"), {},
         "scenes/s.json:1:44: object \"O\": unknown component type \"Helth\" (did you mean \"Health\"?)"},
        {"unknown field", OneComponent("Health", R"({"maxx": 3})"), {},
         "scenes/s.json:1:73: object \"O\", component Health, field \"maxx\": unknown field (did you mean \"max\"?) "
         "(Health has: max)"},
        {"string for a float", OneComponent("Health", R"({"max": "lots"})"), {},
         "scenes/s.json:1:73: object \"O\", component Health, field \"max\": expected a number (float), got string "
         "\"lots\""},
        {"fraction for an int", OneComponent("Armor", R"({"points": 2.5})"), {},
         "scenes/s.json:1:72: object \"O\", component Armor, field \"points\": expected a whole number (int), got "
         "number 2.5"},
        {"int out of range", OneComponent("Armor", R"({"points": 3000000000})"), {},
         "scenes/s.json:1:72: object \"O\", component Armor, field \"points\": 3000000000 is out of range for an int"},
        {"short vector", OneComponent("Everything", R"({"size": [1, 2]})"), {},
         "scenes/s.json:1:77: object \"O\", component Everything, field \"size\": expected a Vector3 [x, y, z], got an "
         "array of 2"},
        {"bad colour", OneComponent("Everything", R"({"tint": "#12345"})"), {},
         "scenes/s.json:1:77: object \"O\", component Everything, field \"tint\": expected a colour [r, g, b], [r, g, b, "
         "a] or \"#RRGGBB[AA]\", got string \"#12345\""},
        {"wrong list element", OneComponent("Everything", R"({"steps": [1, "two"]})"), {},
         "scenes/s.json:1:90: object \"O\", component Everything, field \"steps[1]\": expected a whole number (int), "
         "got string \"two\""},
        {"unknown enum name", OneComponent("Everything", R"({"kind": "Stoen"})"), {},
         "scenes/s.json:1:77: object \"O\", component Everything, field \"kind\": unknown Kind value \"Stoen\" (did you "
         "mean \"Stone\"?) (values: Tree, Stone, Steel)"},
        {"enum number not a value", OneComponent("Everything", R"({"kinds": [1, 9]})"), {},
         "scenes/s.json:1:90: object \"O\", component Everything, field \"kinds[1]\": 9 is not a Kind value (values: "
         "Tree 0, Stone 1, Steel 2)"},
        {"enum name without names", OneComponent("Everything", R"({"raw": "B"})"), {},
         "scenes/s.json:1:77: object \"O\", component Everything, field \"raw\": this enumeration has no value names; "
         "give its number, got string \"B\""},
        {"unknown record field", OneComponent("Everything", R"({"bonuses": [{"point": 1}, {"pont": 2}]})"), {},
         "scenes/s.json:1:104: object \"O\", component Everything, field \"bonuses[1].pont\": unknown field of "
         "List<Bonus> (did you mean \"point\"?) (fields: kind, point, upgrade)"},
        {"value without a file form", OneComponent("Everything", R"({"opaque": 1})"), {},
         "scenes/s.json:1:77: object \"O\", component Everything, field \"opaque\": a Opaque can't be given in a content "
         "file"},
        // --- references
        {"unknown id", OneComponent("Bar", R"({"fill": "#nope"})"), {},
         "scenes/s.json:1:70: object \"O\", component Bar, field \"fill\": no object or component with id \"nope\" in "
         "this file"},
        {"path with a missing child", R"({"objects": [{"name": "Canvas", "children": [{"name": "Panel"}]},
          {"name": "O", "components": [{"type": "Bar", "fields": {"fill": "Canvas/Panl/Button"}}]}]})", {},
         "scenes/s.json:2:67: object \"O\", component Bar, field \"fill\": no object at path \"Canvas/Panl/Button\": "
         "\"Canvas\" has no child \"Panl\""},
        {"ambiguous path", R"({"objects": [{"name": "Tree"}, {"name": "Tree"},
          {"name": "O", "components": [{"type": "Bar", "fields": {"fill": "Tree"}}]}]})", {},
         "scenes/s.json:2:67: object \"O\", component Bar, field \"fill\": path \"Tree\" matches 2 objects; give the "
         "one meant an \"id\" and refer to it as \"#id\""},
        {"component id for an object", R"({"objects": [{"name": "O", "components": [{"type": "Health", "id": "hp"},
          {"type": "Bar", "fields": {"fill": "#hp"}}]}]})", {},
         "scenes/s.json:2:38: object \"O\", component Bar, field \"fill\": id \"hp\" names a component (Health on object "
         "\"O\"); this field takes an object"},
        {"object without the component", R"({"objects": [{"name": "Shield", "components": [{"type": "Armor"}]},
          {"name": "O", "components": [{"type": "Bar", "fields": {"target": "Shield"}}]}]})", {},
         "scenes/s.json:2:67: object \"O\", component Bar, field \"target\": object \"Shield\" has no component this "
         "field takes (Health); it has: Armor"},
        {"component id of another type", R"({"objects": [{"name": "O", "components": [{"type": "Armor", "id": "a"},
          {"type": "Bar", "fields": {"target": "#a"}}]}]})", {},
         "scenes/s.json:2:38: object \"O\", component Bar, field \"target\": component \"#a\" is a Armor; this field "
         "takes Health"},
        // --- templates
        {"missing template", R"({"objects": [{"name": "P", "template": "templates/player.json"}]})", {},
         "templates/player.json: file not found; referenced from scenes/s.json:1:28: object \"P\""},
        {"error inside a template",
         R"({"objects": [{"name": "M", "components": [{"type": "Bar", "fields": {"prefab": {"template": "templates/a.json"}}}]}]})",
         {{"templates/a.json", "{\"name\": \"A\", \"children\": [\n  {\"template\": \"templates/b.json\"}]}"},
          {"templates/b.json", R"({"name": "B", "components": [{"type": "Armor", "fields": {"points": true}}]})"}},
         "templates/b.json:1:59: object \"B\", component Armor, field \"points\": expected a whole number (int), got "
         "true; referenced from templates/a.json:2:4: object \"A\"; referenced from scenes/s.json:1:70: object \"M\", "
         "component Bar, field \"prefab\""},
        {"template loop", R"({"objects": [{"name": "M", "template": "templates/a.json"}]})",
         {{"templates/a.json", R"({"template": "templates/b.json"})"},
          {"templates/b.json", R"({"name": "B", "children": [{"template": "templates/a.json"}]})"}},
         "templates/b.json:1:29: object \"B\": templates refer to each other in a loop: templates/a.json -> "
         "templates/b.json -> templates/a.json; referenced from templates/a.json:1:2; referenced from scenes/s.json:1:28: "
         "object \"M\""},
        {"path leaving the content folder", R"({"objects": [{"name": "P", "template": "../outside.json"}]})", {},
         "scenes/s.json:1:28: object \"P\": file path \"../outside.json\" leaves the content folder"},
        // --- pictures, clips and folders
        {"missing picture file", OneComponent("Everything", R"({"icon": "pictures/boy.png"})"), {},
         "pictures/boy.png: file not found; referenced from scenes/s.json:1:77: object \"O\", component Everything, "
         "field \"icon\""},
        {"damaged picture", OneComponent("Everything", R"({"icon": "pictures/boy.png"})"),
         {{"pictures/boy.png", "\x89PNG\r\n\x1a\n but then nothing"}},
         "pictures/boy.png: damaged PNG file (first not IHDR); referenced from scenes/s.json:1:77: object \"O\", component "
         "Everything, field \"icon\""},
        {"damaged clip", OneComponent("Everything", R"({"sound": "sounds/hit.wav"})"), {{"sounds/hit.wav", "RIFF"}},
         "sounds/hit.wav: not a WAV file; referenced from scenes/s.json:1:77: object \"O\", component Everything, field "
         "\"sound\""},
        {"missing resource folder", OneComponent("Everything", R"({"icon": "Icons/Star"})"), {},
         "scenes/s.json:1:77: object \"O\", component Everything, field \"icon\": no resource folder \"Icons\" "
         "(resources/Icons is not a folder)"},
        {"picture not in the folder", OneComponent("Everything", R"({"icon": "Icons/Stra"})"),
         {{"resources/Icons/folder.json", R"({"pictures": ["Star", "Moon"]})"}},
         "scenes/s.json:1:77: object \"O\", component Everything, field \"icon\": no picture \"Stra\" in resource folder "
         "\"Icons\" (did you mean \"Star\"?) (it has: Star, Moon)"},
        {"file missing from folder.json", "",
         {{"resources/Icons/folder.json", R"({"pictures": ["Star"]})"}, {"resources/Icons/Moon.png", "x"}},
         "resources/Icons/folder.json: \"Moon.png\" is in the folder but not listed in folder.json", Load::Folder, "Icons"},
        {"listed file missing", "", {{"resources/Icons/folder.json", "{\"pictures\": [\n  \"Star.png\"]}"}},
         "resources/Icons/folder.json:2:3: \"Star.png\" is listed but not in the folder", Load::Folder, "Icons"},
        {"stray file in a folder", "", {{"resources/Icons/notes.txt", "x"}},
         "resources/Icons/notes.txt: \"notes.txt\" is not a resource (a folder holds .json templates, .png pictures and "
         ".wav clips)",
         Load::Folder, "Icons"},
        {"broken folder template", "", {{"resources/ItemGo/Axe.json", R"({"name": "Axe", "layer": -1})"}},
         "resources/ItemGo/Axe.json:1:17: object \"Axe\": a layer is a whole number from 0 to 31, got number -1",
         Load::Folder, "ItemGo"},
        // --- templates and scene lists loaded directly
        {"template of two objects", "", {{"templates/t.json", R"([{"name": "A"}, {"name": "B"}])"}},
         "templates/t.json:1:1: a template file holds one object {...}, got an array of 2", Load::Template,
         "templates/t.json"},
        {"scene list entry", "", {{"scenes/list.json", R"({"scenes": ["scenes/menu.json", 1]})"}, {"scenes/menu.json", R"({"objects": []})"}},
         "scenes/list.json:1:33: expected a scene file path, got number 1", Load::SceneList, "scenes/list.json"},
        {"broken scene in the list", "",
         {{"scenes/list.json", "{\"scenes\": [\n  \"scenes/menu.json\",\n  \"scenes/yard.json\"]}"},
          {"scenes/menu.json", R"({"objects": []})"},
          {"scenes/yard.json", R"({"objects": [{"name": "Y", "active": 1}]})"}},
         "scenes/yard.json:1:28: object \"Y\": \"active\" is true or false, got number 1; referenced from "
         "scenes/list.json:3:3 (build index 1)",
         Load::SceneList, "scenes/list.json"},
    };
    // The table is built on the first call and lives until the program ends, so the returned
    // reference stays valid.
    return cases;
}

// Runs one row from nothing: a new content folder and a new loader for each call, so no row sees
// files or loaded assets of another. The error is returned by value and outlives the folder, which
// is removed when the function ends.
std::optional<engine::ContentError> LoadCase(const ErrorCase& c) {
    // Declared before the loader, so it is destroyed after it and the folder exists for as long as
    // the loader does.
    TempContent content;
    // With no scene text the file is not created, which is just what the row for a missing file
    // needs.
    if (!c.scene.empty()) content.Write("scenes/s.json", c.scene);
    for (const auto& [path, text] : c.files) content.Write(path, text);
    engine::ContentLoader loader(content.Root(), TestRegistry());
    // The first three loads return a result that carries a value or an error, so the error is
    // picked out. Loading a resource folder returns the error itself.
    switch (c.load) {
        case Load::Scene: return loader.LoadScene(c.target).error;
        case Load::Template: return loader.LoadTemplate(c.target).error;
        case Load::SceneList: return loader.LoadSceneList(c.target).error;
        case Load::Folder: return loader.LoadResourceFolder(c.target);
    }
    // Each Load value returns inside the switch, so this is reached only by a value outside the
    // enumeration. The caller's has_value check would then fail.
    return std::nullopt;
}

// One test walks the whole table. A wrong message is noted and the loop goes on, but a row that
// loads without an error ends the test, so the rows after it are not run.
TEST(ContentErrors, EachBrokenFileGetsOneMessageNamingWhereAndWhat) {
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const auto error = LoadCase(c);
        // Has to be an ASSERT: the next line dereferences the error.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->Message(), c.expected);
    }
}

TEST(ContentErrors, TheErrorKeepsItsPartsApart) {
    // The empty first and last members are the description and the expected message, which
    // LoadCase does not read. The load kind and the path keep their defaults, so this is a scene
    // load.
    const auto error = LoadCase({"", OneComponent("Everything", R"({"steps": [1, "two"]})"), {}, ""});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file, "scenes/s.json");
    EXPECT_EQ(error->line, 1);
    EXPECT_EQ(error->object, "O");
    EXPECT_EQ(error->component, "Everything");
    // The path includes the element's index counted from 0, so the second element is steps[1].
    EXPECT_EQ(error->field, "steps[1]");
    // The problem text stands alone, without the file, object or field that Message() puts before
    // it.
    EXPECT_EQ(error->problem, "expected a whole number (int), got string \"two\"");
}

// Two inputs, one for each limit named in the expected texts: 200 for objects and 1000 for plain
// values. Both are complete JSON with matching brackets, so depth is what the loader has to object
// to. A loader that recursed without a limit could use up the stack on the second input and crash
// the whole test program.
TEST(ContentErrors, DeepNestingIsRefusedWithoutRunningOutOfStack) {
    // Objects nested far too deep, and a value nested deeper still.
    std::string objects = R"({"objects": [)";
    // Each round opens an object and its list of children, two levels of JSON. The 300 rounds make
    // about 600 levels, well past 200 objects but below 1000 values, so the object limit is the
    // one that applies. With 500 rounds or more, the value limit could be met first.
    for (int i = 0; i < 300; ++i) objects += R"({"name": "n", "children": [)";
    objects += R"({"name": "leaf"})";
    // Closes each list of children and its object, as many times as they were opened.
    for (int i = 0; i < 300; ++i) objects += "]}";
    // Closes the scene's list of objects and the scene itself.
    objects += "]}";
    // A hundred thousand lists inside each other, a hundred times the limit for values.
    std::string value = std::string(100000, '[') + std::string(100000, ']');
    // The deep value is given to "size", a vector field. The message must still speak of the
    // nesting and not of a wrong value for a vector.
    for (const std::string& scene : {objects, OneComponent("Everything", R"({"size": )" + value + "}")}) {
        const auto error = LoadCase({"", scene, {}, ""});
        ASSERT_TRUE(error.has_value());
        // Only part of the text is looked for, picked by which of the two inputs is being run.
        EXPECT_NE(error->problem.find(scene == objects ? "objects nested more than 200 deep" : "values nested more than 1000 deep"),
                  std::string::npos)
            << error->Message();
    }
}

}  // namespace

// A content file that is not a regular file is refused unread, its kind
// named. The test holds the FIFO's other end open itself, so that a loader
// that opened it anyway would fail here instead of waiting for a writer.
TEST(ContentErrors, SpecialFilesAreRefusedUnreadWithTheirKind) {
    // Separate from ErrorCase because these rows put something other than a regular file at the
    // target, which LoadCase cannot do.
    struct Case {
        const char* what;
        Load load;
        std::string target;
        bool fifo;  // else a folder
        std::string expected;
    };
    // The scene path is tried both as a FIFO and as a folder. The other two loads are tried with a
    // FIFO, so each kind of load that reads a JSON file by path is covered.
    const Case cases[] = {
        {"a scene FIFO", Load::Scene, "scenes/s.json", true, "scenes/s.json: is a FIFO, not a regular file"},
        {"a scene folder", Load::Scene, "scenes/s.json", false, "scenes/s.json: is a directory, not a regular file"},
        {"a template FIFO", Load::Template, "templates/t.json", true, "templates/t.json: is a FIFO, not a regular file"},
        {"a scene list FIFO", Load::SceneList, "scenes/list.json", true, "scenes/list.json: is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row: the first two use the same path, and a FIFO left from the
        // first would be in the way of the second's directory.
        TempContent content;
        const std::filesystem::path file = content.Root() / c.target;
        // mkfifo creates just the last part of a path, so the folder above it has to exist
        // already.
        std::filesystem::create_directories(file.parent_path());
        // -1 means that nothing was opened, and the close further down checks for it.
        int other = -1;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
            // Opening for both reading and writing makes this descriptor reader and writer at
            // once; on Linux that succeeds without waiting for another process to open the FIFO.
            other = ::open(file.c_str(), O_RDWR | O_NONBLOCK);
            ASSERT_GE(other, 0);
        } else {
            // Creates the target itself as a directory along with a folder inside it, so the path
            // exists and is not empty.
            std::filesystem::create_directories(file / "inside");
        }
        engine::ContentLoader loader(content.Root(), TestRegistry());
        std::optional<engine::ContentError> error;
        switch (c.load) {
            case Load::Scene: error = loader.LoadScene(c.target).error; break;
            case Load::Template: error = loader.LoadTemplate(c.target).error; break;
            case Load::SceneList: error = loader.LoadSceneList(c.target).error; break;
            // No row uses this kind. It is listed to complete the switch, and a row that did use
            // it would fail the has_value check.
            case Load::Folder: break;
        }
        // Closed before the checks, because a failed ASSERT leaves the function at once and the
        // descriptor would stay open.
        if (other >= 0) ::close(other);
        ASSERT_TRUE(error.has_value());
        // These messages have no line or column: the refusal comes before there is any text to
        // point into.
        EXPECT_EQ(error->Message(), c.expected);
    }
}
