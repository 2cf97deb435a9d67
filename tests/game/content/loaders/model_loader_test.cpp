/*
 * Loads text models put together from one string per section, so that a test can drop, repeat,
 * reorder or alter a single part. The complete text loads without diagnostics, and the variants
 * are made from it by replacing one spot. A load also fetches the materials the model names
 * through the same content manager, which finds them in the memory file system. Refusals are
 * compared down to line and column, so adding or removing a line in the shared strings moves the
 * positions expected further down.
 */
#include "base/io/exception.hpp"
#include "base/text/exception.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/loaders/model_loader.hpp"
#include "loader_test.hpp"
#include "writers/mat_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

namespace {

using testing::ElementsAre;
using tolm::content::assets::colormap;
using tolm::content::assets::material;
using tolm::content::assets::model;
using vec2 = tolm::math::vector<2, float>;
using vec3 = tolm::math::vector<3, float>;
using vertex_pair = std::pair<std::uint32_t, std::uint32_t>;

// The number after the tag must be there but has no effect on the model.
std::string const header = "SECTION: HEADER\n"
                           "3DO 2.1\n";

// Three entries name two files, which lets a test tell one shared asset from two equal ones.
std::string const resources = "SECTION: MODELRESOURCE\n"
                              "MATERIALS 3\n"
                              "0: wall.mat\n"
                              "1: skin.mat\n"
                              "2: wall.mat\n";

// The number 7 differs from the mesh's position 0, so mixing up the two shows. Normals have no
// counts of their own: there is one per vertex and one per face. Face 0 reads as material 1, type
// 0x2, modes 4, 3 and 1, extra light 0.5 and 3 corners, each a vertex and a texture vertex; the
// spaces around the commas vary on purpose of the syntax they exercise.
std::string const first_mesh = "MESH 7\n"
                               "NAME body of the thing\n"
                               "RADIUS 0.25\n"
                               "GEOMETRYMODE 4\n"
                               "LIGHTINGMODE 3\n"
                               "TEXTUREMODE 0x1\n"
                               "VERTICES 3\n"
                               "0: 0.0 0.0 0.0 0.5\n"
                               "1: 1.0 0.0 0.0 0.5\n"
                               "2: 0.0 1.0 -2.5 0.5\n"
                               "TEXTURE VERTICES 2\n"
                               "0: 0.0 0.0\n"
                               "1: 16.0 32.0\n"
                               "VERTEX NORMALS\n"
                               "0: 0.0 0.0 1.0\n"
                               "1: 0.0 1.0 0.0\n"
                               "2: 1.0 0.0 0.0\n"
                               "FACES 2\n"
                               "0: 1 0x2 4 3 1 0.5 3 0, 0 1, 1 2,1\n"
                               "1: -1 0 0 0 0 0 0\n"
                               "FACE NORMALS\n"
                               "0: 0 0 1\n"
                               "1: 0 0 -1\n";

// The name is blank, so the parser must end it with its line and not take RADIUS for it. The face
// uses texture vertex 0 although the list is empty.
std::string const second_mesh = "MESH 1\n"
                                "NAME\n"
                                "RADIUS 0\n"
                                "GEOMETRYMODE 0\n"
                                "LIGHTINGMODE 0\n"
                                "TEXTUREMODE 0\n"
                                "VERTICES 1\n"
                                "0: 0 0 0 0\n"
                                "TEXTURE VERTICES 0\n"
                                "VERTEX NORMALS\n"
                                "0: 0 0 1\n"
                                "FACES 1\n"
                                "0: 0 0 0 0 0 0 1 0, 0\n"
                                "FACE NORMALS\n"
                                "0: 1 0 0\n";

// The mesh strings must be defined above this one: constants of one source file are initialised
// from top to bottom.
std::string const geometry = "SECTION: GEOMETRYDEF\n"
                             "RADIUS 1.5\n"
                             "INSERT OFFSET 0.1 0.2 0.3\n"
                             "GEOSETS 1\n"
                             "GEOSET 0\n"
                             "MESHES 2\n" +
                             first_mesh + second_mesh;

// After its number and one ignored value, a line holds type, mesh, parent, child, sibling and
// child count, then offset, rotation and pivot as three numbers each, then the name. The root
// points to child 1, whose sibling is 2.
std::string const hierarchy = "SECTION: HIERARCHYDEF\n"
                              "HIERARCHY NODES 3\n"
                              "0: 0x0 0x1 0 -1 1 -1 2 0 0 0 0 0 0 0 0 0 root\n"
                              "1: 0x0 0x10 1 0 -1 2 0 1 2 3 10 20 30 0.5 0.25 0.125 left\n"
                              "9: 0x0 0x0 -1 0 -1 -1 0 0 0 0 0 0 0 0 0 0 right\n";

std::string const whole = "# a model\n" + header + resources + geometry + hierarchy;

// The text with one occurrence of from replaced by to.
std::string replaced(std::string text, std::string const& from, std::string const& to) {
    // Finds the first occurrence, so a pattern that appears more than once needs enough context to
    // pick the right place.
    auto const at = text.find(from);
    // A pattern that no longer matches fails here; otherwise the test would go on with unchanged
    // text and prove nothing.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Takes the files, the report and the manager from loader_test and adds the two materials that the
// shared text names.
class model_loader_test : public tolm::test::loader_test {
protected:
    model_loader_test() {
        // Materials of a type without cels load without a GL context.
        std::string const no_cels = tolm::writers::mat_writer().set_type(1).build();
        // The two files lie in different folders, so loading the shared text uses both places
        // where materials are looked up.
        files.add("mat/wall.mat", no_cels).add("3do/mat/skin.mat", no_cels);
    }

    // A second model in the same test needs another name, since the manager would return the asset
    // already loaded under the first.
    model const& load(std::string const& text, std::string const& name = "test.3do") {
        files.add("3do/" + name, text);
        return manager.load<model>(name, std::cref(palette));
    }

    // Its colours never matter here, as the materials have no cels, but loading a model or a
    // material takes a colormap.
    colormap const palette{};
};

TEST_F(model_loader_test, reads_every_section) {
    auto const& mdl = load(whole);
    EXPECT_TRUE(diagnostics().empty());

    EXPECT_THAT(mdl.material_names, ElementsAre("wall.mat", "skin.mat", "wall.mat"));
    ASSERT_EQ(mdl.materials.size(), 3u);
    // Addresses are compared: asking the manager again by name must give the very object the model
    // points to.
    EXPECT_EQ(mdl.materials[0], &manager.load<material>("wall.mat", std::cref(palette)));
    EXPECT_EQ(mdl.materials[1], &manager.load<material>("skin.mat", std::cref(palette)));
    // The same name twice is one asset, loaded once.
    EXPECT_EQ(mdl.materials[2], mdl.materials[0]);
    // Two entries of the model and the request above ask for this file, yet it is opened once.
    EXPECT_EQ(files.open_count("mat/wall.mat"), 1u);

    EXPECT_EQ(mdl.radius, 1.5f);
    EXPECT_EQ(mdl.insert_offset, vec3(0.1f, 0.2f, 0.3f));
    ASSERT_EQ(mdl.geosets.size(), 1u);
    ASSERT_EQ(mdl.geosets[0].meshes.size(), 2u);

    auto const& mesh = mdl.geosets[0].meshes[0];
    EXPECT_EQ(mesh.num, 7);
    EXPECT_EQ(mesh.radius, 0.25f);
    EXPECT_EQ(mesh.geometry_mode, 4u);
    EXPECT_EQ(mesh.lighting_mode, 3u);
    EXPECT_EQ(mesh.texture_mode, 1u);
    // The fourth number on each vertex line, 0.5 here, is not kept.
    EXPECT_THAT(mesh.vertices, ElementsAre(vec3(0, 0, 0), vec3(1, 0, 0), vec3(0, 1, -2.5f)));
    EXPECT_THAT(mesh.texture_vertices, ElementsAre(vec2(0, 0), vec2(16, 32)));
    EXPECT_THAT(mesh.vertex_normals, ElementsAre(vec3(0, 0, 1), vec3(0, 1, 0), vec3(1, 0, 0)));
    ASSERT_EQ(mesh.faces.size(), 2u);
    auto const& face = mesh.faces[0];
    EXPECT_EQ(face.material, 1);
    EXPECT_EQ(face.type, 2u);
    EXPECT_EQ(face.geometry_mode, 4u);
    EXPECT_EQ(face.lighting_mode, 3u);
    EXPECT_EQ(face.texture_mode, 1u);
    EXPECT_EQ(face.extra_light, 0.5f);
    // Each pair is a vertex and a texture vertex; the last two corners share texture vertex 1.
    EXPECT_THAT(face.vertices, ElementsAre(vertex_pair(0, 0), vertex_pair(1, 1), vertex_pair(2, 1)));
    // Face normals stand in a list after the faces and are matched to them by position.
    EXPECT_EQ(face.normal, vec3(0, 0, 1));
    // A face of no vertices and no material.
    EXPECT_EQ(mesh.faces[1].material, -1);
    EXPECT_TRUE(mesh.faces[1].vertices.empty());
    EXPECT_EQ(mesh.faces[1].normal, vec3(0, 0, -1));

    // A mesh without texture vertices gets exactly (0, 0).
    auto const& bare = mdl.geosets[0].meshes[1];
    EXPECT_THAT(bare.texture_vertices, ElementsAre(vec2(0, 0)));
    // This reference to texture vertex 0 is valid only through the (0, 0) that was added.
    EXPECT_THAT(bare.faces[0].vertices, ElementsAre(vertex_pair(0, 0)));

    ASSERT_EQ(mdl.hierarchy_nodes.size(), 3u);
    auto const& left = mdl.hierarchy_nodes[1];
    // Written as 0x10 in the text, so the hexadecimal form is read as well.
    EXPECT_EQ(left.type.get_bits(), 0x10u);
    EXPECT_EQ(left.mesh, 1);
    EXPECT_EQ(left.parent, 0);
    EXPECT_EQ(left.child, -1);
    EXPECT_EQ(left.sibling, 2);
    EXPECT_EQ(left.num_children, 0);
    EXPECT_EQ(left.offset, vec3(1, 2, 3));
    EXPECT_EQ(left.rotation, vec3(10, 20, 30));
    EXPECT_EQ(left.pivot, vec3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(left.name, "left");
    EXPECT_EQ(mdl.hierarchy_nodes[0].name, "root");
    // The count is the one written in the text, next to the links to child and sibling.
    EXPECT_EQ(mdl.hierarchy_nodes[0].num_children, 2);
    // The third line is node 2, whatever its own number.
    EXPECT_EQ(mdl.hierarchy_nodes[2].name, "right");
    EXPECT_EQ(mdl.hierarchy_nodes[2].mesh, -1);
}

TEST_F(model_loader_test, the_ignored_values_change_nothing) {
    auto const& plain = load(whole);
    // The tag is matched without regard to case, and its number may be hexadecimal.
    std::string odd = replaced(whole, "3DO 2.1", "3do 0x7");
    // Changes both the line's own number, even to a negative one, and the fourth value; the vertex
    // keeps its place in the list.
    odd = replaced(odd, "2: 0.0 1.0 -2.5 0.5", "-2: 0.0 1.0 -2.5 1e9");
    odd = replaced(odd, "GEOSET 0", "GEOSET 0x12");
    // The first value after the node number is ignored too, while the type behind it stays 0x1 and
    // is compared below.
    odd = replaced(odd, "0: 0x0 0x1 0", "5: -7 0x1 0");
    auto const& other = load(odd, "odd.3do");
    EXPECT_EQ(other.geosets[0].meshes[0].vertices, plain.geosets[0].meshes[0].vertices);
    EXPECT_EQ(other.hierarchy_nodes[0].type, plain.hierarchy_nodes[0].type);
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(model_loader_test, sections_are_optional_and_unknown_ones_skipped) {
    // With no material section the list is empty, and a face with material 0 or above would be
    // refused. Both faces are therefore set to -1, which means none.
    std::string const unpainted = replaced(replaced(geometry, "0: 1 0x2", "0: -1 0x2"),
                                           "0: 0 0 0 0 0 0 1 0, 0", "0: -1 0 0 0 0 0 1 0, 0");
    auto const& mdl = load("SECTION: TEXTURES\nTEXTURES 1 0: a.mat\n" + header + unpainted);
    EXPECT_TRUE(mdl.material_names.empty());
    EXPECT_TRUE(mdl.materials.empty());
    EXPECT_TRUE(mdl.hierarchy_nodes.empty());
    EXPECT_EQ(mdl.geosets.size(), 1u);
    // Column 10 is where the name starts behind "SECTION: ". The name is reported in lower case,
    // and everything up to the next section is passed over.
    EXPECT_THAT(diagnostics(), ElementsAre("warning [ModelLoader] skipping unknown section textures @1:10"));
}

TEST_F(model_loader_test, repeated_sections_append_or_replace) {
    // Written on one line up to the count, which shows that a line break is just another space
    // between these words.
    std::string const small_hierarchy = "SECTION: HIERARCHYDEF HIERARCHY NODES 1\n"
                                        "0: 0 0 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 only\n";
    // The first hierarchy names meshes that come later in the text, so mesh indices can be checked
    // only when the whole text has been read.
    auto const& mdl = load(hierarchy + resources + "SECTION: MODELRESOURCE MATERIALS 1 0: skin.mat\n" +
                           geometry + geometry + small_hierarchy);
    // Materials append, 3 + 1 = 4, and so do geosets, 1 + 1 = 2, while the last hierarchy replaces
    // the three earlier nodes with its one.
    EXPECT_EQ(mdl.material_names.size(), 4u);
    EXPECT_EQ(mdl.materials.size(), 4u);
    EXPECT_EQ(mdl.geosets.size(), 2u);
    ASSERT_EQ(mdl.hierarchy_nodes.size(), 1u);
    EXPECT_EQ(mdl.hierarchy_nodes[0].name, "only");
}

TEST_F(model_loader_test, a_header_other_than_3do_is_refused) {
    files.add("3do/bad.3do", "SECTION: HEADER\nMDL 2.1\n");
    EXPECT_THROW(manager.load<model>("bad.3do", std::cref(palette)),
                 tolm::text::tokenizer_assertion_exception);
    // The loader reports the place of the wrong word, then the manager adds its critical error,
    // which describe prints without a location.
    EXPECT_THAT(diagnostics(),
                ElementsAre("error [ModelLoader::ParseModelHeaderSection] expected '3DO', found 'MDL' @2:1",
                            "critical error [contentmanager] file 'bad.3do' was not loaded"));
}

TEST_F(model_loader_test, a_material_that_does_not_load_fails_the_model) {
    files.add("3do/bad.3do", "SECTION: MODELRESOURCE MATERIALS 1 0: gone.mat\n");
    // The material's own exception reaches the caller unchanged, so the type tells what was
    // missing.
    EXPECT_THROW(manager.load<model>("bad.3do", std::cref(palette)), tolm::io::file_not_found_exception);
    // The inner load of the material reports first, then the outer load of the model.
    EXPECT_THAT(diagnostics(), ElementsAre("critical error [contentmanager] file 'gone.mat' not found",
                                           "critical error [contentmanager] file 'bad.3do' was not loaded"));
}

// Every index must lie inside the list it indexes; negative numbers mean
// none where the model allows none.
TEST_F(model_loader_test, indices_outside_their_lists_are_refused) {
    struct refused {
        std::string text;
        char const* diagnostic;
    };
    std::string const node = "HIERARCHY NODES 3\n";
    refused const cases[] = {
        {replaced(whole, "2,1\n", "3,1\n"),
         "error [ModelLoader::ParseGeometryDefSection] vertex 3 out of range @33:32"},
        {replaced(whole, "2,1\n", "2,2\n"),
         "error [ModelLoader::ParseGeometryDefSection] texture vertex 2 out of range @33:34"},
        {replaced(whole, "1 0, 0\n", "1 0, 1\n"),
         "error [ModelLoader::ParseGeometryDefSection] texture vertex 1 out of range @50:21"},
        {replaced(whole, "1: 0x0 0x10 1 0 -1 2", "1: 0x0 0x10 1 3 -1 2"),
         "error [ModelLoader::ParseHierarchyDefSection] node 3 out of range @56:15"},
        {replaced(whole, "1: 0x0 0x10 1 0 -1 2", "1: 0x0 0x10 1 0 5 2"),
         "error [ModelLoader::ParseHierarchyDefSection] node 5 out of range @56:17"},
        {replaced(whole, "1: 0x0 0x10 1 0 -1 2", "1: 0x0 0x10 1 0 -1 0x7FFFFFFF"),
         "error [ModelLoader::ParseHierarchyDefSection] node 2147483647 out of range @56:20"},
        {replaced(whole, "1: 0x0 0x10 1 0", "1: 0x0 0x10 2 0"),
         "error [ModelLoader::ValidateModel] mesh 2 of hierarchy node 1 out of range @0:0"},
        {header + hierarchy,
         "error [ModelLoader::ValidateModel] mesh 0 of hierarchy node 0 out of range @0:0"},
        {replaced(whole, "0: 1 0x2", "0: 3 0x2"),
         "error [ModelLoader::ValidateModel] material 3 of face 0 in mesh 7 out of range @0:0"},
        {geometry, "error [ModelLoader::ValidateModel] material 1 of face 0 in mesh 7 out of range @0:0"},
        // Node 2 would be walked twice: as node 0's child and node 1's sibling.
        {replaced(whole, "0: 0x0 0x1 0 -1 1", "0: 0x0 0x1 0 -1 2"),
         "error [ModelLoader::ParseHierarchyDefSection] hierarchy node 2 is linked more than once @57:1"},
        // Node 2 links back to node 1: a walk would never end.
        {replaced(whole, "9: 0x0 0x0 -1 0 -1 -1", "9: 0x0 0x0 -1 0 1 -1"),
         "error [ModelLoader::ParseHierarchyDefSection] hierarchy node 1 is linked more than once @56:1"},
        {replaced(whole, "9: 0x0 0x0 -1 0 -1 -1", "9: 0x0 0x0 -1 0 2 -1"),
         "error [ModelLoader::ParseHierarchyDefSection] hierarchy node 2 is linked more than once @57:1"},
        {"SECTION: HIERARCHYDEF HIERARCHY NODES 2\n"
         "0: 0 0 -1 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 root\n"
         "1: 0 0 -1 -1 -1 1 0 0 0 0 0 0 0 0 0 0 self\n",
         "error [ModelLoader::ParseHierarchyDefSection] hierarchy node 1 is linked in a loop @3:1"},
        // Parents that name each other: a walk up them would never reach a root.
        {"SECTION: HIERARCHYDEF HIERARCHY NODES 3\n"
         "0: 0 0 -1 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 root\n"
         "1: 0 0 -1 2 -1 -1 0 0 0 0 0 0 0 0 0 0 left\n"
         "2: 0 0 -1 1 -1 -1 0 0 0 0 0 0 0 0 0 0 right\n",
         "error [ModelLoader::ParseHierarchyDefSection] hierarchy node 1 is linked in a loop @3:1"},
        {"SECTION: HIERARCHYDEF HIERARCHY NODES 1\n"
         "0: 0 0 -1 0 -1 -1 0 0 0 0 0 0 0 0 0 0 self\n",
         "error [ModelLoader::ParseHierarchyDefSection] hierarchy node 0 is linked in a loop @2:1"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.diagnostic);
        // These hide the fixture's members of the same names. Each case starts with an empty
        // report and a manager that has not seen bad.3do before.
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        // The new file system is empty, so the materials have to be added again; without them the
        // load would fail on a missing file before the index checks of the model.
        files.add("mat/wall.mat", tolm::writers::mat_writer().set_type(1).build());
        files.add("3do/mat/skin.mat", tolm::writers::mat_writer().set_type(1).build());
        files.add("3do/bad.3do", c.text);
        EXPECT_THROW(manager.load<model>("bad.3do", std::cref(palette)), tolm::io::file_corrupt_exception);
        ASSERT_EQ(report.get_errors().size(), 2u);
        // Only the first entry differs from case to case; the second is the manager's closing
        // message.
        EXPECT_EQ(tolm::test::describe(report.get_errors()[0]), c.diagnostic);
        EXPECT_EQ(report.get_errors()[1].reason, "file 'bad.3do' was not loaded");
    }
}

TEST_F(model_loader_test, negative_indices_mean_none) {
    // The numbers differ from the usual -1 so that a test for exactly -1 in the loader would be
    // caught.
    std::string text = replaced(whole, "0: 1 0x2", "0: -5 0x2");
    // Mesh, parent, child and sibling become -3, -2, -7 and -100. Node 2 is still reached as the
    // sibling of node 1, so a node without a parent may be linked from another.
    text = replaced(text, "9: 0x0 0x0 -1 0 -1 -1", "9: 0x0 0x0 -3 -2 -7 -100");
    auto const& mdl = load(text);
    // Negative values are stored as read and not turned into -1, so code that uses the model has
    // to test for below zero.
    EXPECT_EQ(mdl.geosets[0].meshes[0].faces[0].material, -5);
    EXPECT_EQ(mdl.hierarchy_nodes[2].mesh, -3);
    EXPECT_EQ(mdl.hierarchy_nodes[2].sibling, -100);
}

TEST_F(model_loader_test, malformed_statements_end_the_load) {
    // Type information lives until the program ends, so a case can hold a reference to it.
    struct malformed {
        std::string text;
        std::type_info const& exception;
    };
    // Which exception is expected depends on what the parser wants next: a missing word or sign
    // fails an assertion, a missing or negative number fails the conversion. With VERTICES
    // 4294967295 the fourth vertex line is sought where TEXTURE stands, which is no number. Too
    // many geosets fail on the word GEOSET instead. Geometry alone also names materials that do
    // not exist, but parsing ends before that is checked.
    malformed const cases[] = {
        {"SECTION: HEADER", typeid(tolm::text::tokenizer_assertion_exception)},
        {"SECTION: HEADER 3DO", typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"SECTION: MODELRESOURCE MATERIALS 1 wall.mat",
         typeid(tolm::text::invalid_numeric_conversion_exception)},
        {"SECTION: MODELRESOURCE MATERIALS 1 0:", typeid(tolm::text::tokenizer_assertion_exception)},
        {replaced(geometry, "INSERT OFFSET", "INSERT"), typeid(tolm::text::tokenizer_assertion_exception)},
        {replaced(geometry, "TEXTURE VERTICES 2", "TEXTURE 2"),
         typeid(tolm::text::tokenizer_assertion_exception)},
        {replaced(geometry, "2,1\n", "2 1\n"), typeid(tolm::text::tokenizer_assertion_exception)},
        {replaced(geometry, "FACES 2", "FACES -2"), typeid(tolm::text::invalid_numeric_conversion_exception)},
        {replaced(hierarchy, "NODES 3", "NODES -1"),
         typeid(tolm::text::invalid_numeric_conversion_exception)},
        {replaced(hierarchy, " right\n", "\n"), typeid(tolm::text::tokenizer_assertion_exception)},
        // Counts beyond what the text holds fail at its end, reserving nothing.
        {replaced(hierarchy, "NODES 3", "NODES 4294967295"),
         typeid(tolm::text::invalid_numeric_conversion_exception)},
        {replaced(geometry, "VERTICES 3", "VERTICES 4294967295"),
         typeid(tolm::text::invalid_numeric_conversion_exception)},
        {replaced(geometry, "FACES 2", "FACES 4000000000"),
         typeid(tolm::text::invalid_numeric_conversion_exception)},
        {replaced(geometry, "GEOSETS 1", "GEOSETS 4000000000"),
         typeid(tolm::text::tokenizer_assertion_exception)},
        {replaced(resources, "MATERIALS 3", "MATERIALS 0xFFFFFFFF"),
         typeid(tolm::text::invalid_numeric_conversion_exception)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        // No material files are added, so the case with too many materials also shows that the
        // names are read before the first material is loaded.
        files.add("3do/bad.3do", c.text);
        // The expected type is known only at run time, which rules out EXPECT_THROW, as that needs
        // it in the source.
        try {
            manager.load<model>("bad.3do", std::cref(palette));
            ADD_FAILURE() << "loaded";
        } catch (std::exception const& e) {
            // Applied to a reference to a polymorphic object, typeid gives the type actually
            // thrown, so a class derived from the expected one does not pass.
            EXPECT_EQ(typeid(e), c.exception);
        }
        // The report must hold something before its last entry can be looked at.
        ASSERT_FALSE(report.get_errors().empty());
        EXPECT_EQ(report.get_errors().back().reason, "file 'bad.3do' was not loaded");
    }
}

} // namespace
