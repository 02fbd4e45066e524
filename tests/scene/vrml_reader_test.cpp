// The VRML reader: the tree each node type builds (golden dumps), which texts it accepts and refuses,
// the QUOITDATA options and colour rules, joints, limits, and loads that fail without a trace.
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "core/userfiles.h"
#include "pattern/throws.h"
#include "scene/textures.h"
#include "tests/scene/vrml_fixture.h"

namespace {

// Every text in this file starts with this header line. Cases that join H with a model must add
// their own line break after it, because a QUOITDATA comment written directly after the header
// belongs to the header line.
const std::string H = "#VRML V2.0 utf8\n";

// ---- golden tree dumps ---------------------------------------------------------------------------

struct Golden {
  // Describes the case in words only. The tests compare text and dump and never read this field.
  const char *name;
  // The complete file given to loadSnippet, header included.
  std::string text;
  // The expected dumpScene output: one line per object or polygon node, each child indented two
  // spaces deeper than its parent, and each field written only when the node has it.
  const char *dump;
};

// Every case is loaded into a fresh fixture. In the PROTO case, IS names such as LeftShoulderOut
// become object nodes placed after the model's own node. A rotation angle of 0.5 rad shows as A(0
// 0 28.6479) because the joint stores degrees: 0.5 × 57.2958 = 28.6479.
const Golden goldens[] = {
    {"sphere at the top level fills the file's first node", H + "Shape { geometry Sphere { radius 0.04 } }\n",
     "object v/snippet.wrl #0 i0 f8 handle=-0.04\n"
     "  poly 1000c010 r=0.04 top=0 h=0\n"},
    {"cone, cylinder and material", H +
         "Shape {\n"
         "  appearance Appearance { material Material { diffuseColor 1 0 0 emissiveColor .1 .2 .3\n"
         "    specularColor 1 1 1 shininess 0.5 transparency 0.25 ambientIntensity 0.2 } }\n"
         "  geometry Cone { height 2 bottomRadius 1 bottom FALSE }\n"
         "}\n"
         "Shape { geometry Cylinder { radius 0.5 height 1 top FALSE side TRUE } }\n",
     "object v/snippet.wrl #0 i0 f0\n"
     "  poly 1000e520 diffuse(1 0 0) r=1 top=0 h=2\n"
     "    poly 1000c420 r=0.5 top=0.5 h=1\n"},
    {"a group's shapes and a nested transform are its children", H +
         "Group { children [\n"
         "  Shape { geometry Sphere { radius 1 } }\n"
         "  Transform { translation 1 2 3 rotation 0 0 1 1.5 scale 2 2 2 children [\n"
         "    Shape { geometry Sphere { radius 2 } }\n"
         "    Shape { geometry Sphere { radius 3 } }\n"
         "  ] }\n"
         "  Shape { geometry Sphere { radius 4 } }\n"
         "] }\n"
         "Shape { geometry Sphere { radius 5 } }\n",
     "object v/snippet.wrl #0 i0 f8 handle=-1\n"
     "  poly 0\n"
     "    poly 1000c010 r=1 top=0 h=0\n"
     "      poly 1000d010 T(1 2 3) R(0 0 1)1.5 r=2 top=0 h=0\n"
     "        poly 1000c010 r=3 top=0 h=0\n"
     "      poly 1000c010 r=4 top=0 h=0\n"
     "    poly 1000c010 r=5 top=0 h=0\n"},
    {"indexed face set with every list", H +
         "Shape { geometry IndexedFaceSet {\n"
         "  coord DEF C Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
         "  coordIndex [ 0 1 2 -1 0 2 3 -1 ]\n"
         "  normal Normal { vector [ 0 0 1 ] } normalIndex [ 0 0 0 -1 0 0 0 -1 ] normalPerVertex TRUE\n"
         "  color Color { color [ 1 0 0, 0 1 0 ] } colorPerVertex FALSE\n"
         "  texCoord TextureCoordinate { point [ 0 0 1 0 1 1 0 1 ] } texCoordIndex [ 0 1 2 -1 0 2 3 -1 ]\n"
         "  solid FALSE ccw TRUE convex TRUE creaseAngle 0.5\n"
         "} }\n",
     "object v/snippet.wrl #0 i0 f0\n"
     "  poly 10000040 coords=4 coordIndex=8 normals=1 normalIndex=8 colors=2 texCoords=4 texCoordIndex=8 cpv=2 npv=1 "
     "solid=2\n"},
    {"per-vertex colours and normals without index lists take the coordinate indices", H +
         "Shape { geometry IndexedFaceSet {\n"
         "  coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] } coordIndex [ 0 1 2 -1 ]\n"
         "  color Color { color [ 1 0 0, 0 1 0, 0 0 1 ] }\n"
         "  normal Normal { vector [ 0 0 1, 0 0 1, 0 0 1 ] }\n"
         "} }\n",
     "object v/snippet.wrl #0 i0 f0\n"
     "  poly 10008040 coords=3 coordIndex=4 normals=3 normalIndex=4 colors=3 colorIndex=4 cpv=1\n"},
    {"appearance names, texture transform and a texture while textures are off", H +
         "Shape {\n"
         "  geometry DEF G Sphere { radius 1 }\n"
         "  appearance DEF A Appearance {\n"
         "    material DEF M Material { diffuseColor 0 0 1 }\n"
         "    texture ImageTexture { url \"file://tex/no_texture.png\" repeatS TRUE repeatT FALSE }\n"
         "    textureTransform TextureTransform { scale 2 0 translation 0.5 0.5 }\n"
         "  }\n"
         "}\n",
     "object v/snippet.wrl #0 i0 f8 handle=-1\n"
     "  poly 1000e010 diffuse(0 0 1) r=1 top=0 h=0\n"},
    {"viewpoint, world info and a named node add no nodes", H +
         "Viewpoint { position 0 0 10 description \"front\" }\n"
         "WorldInfo { title \"t\" info [ \"a\" \"b\" ] }\n"
         "DEF N Group { children [ Shape { geometry Sphere { radius 1 } } ] }\n",
     "object v/snippet.wrl #0 i0 f8 handle=-1\n"
     "  poly 0\n"
     "    poly 1000c010 r=1 top=0 h=0\n"},
    {"an Inline file's nodes go under the Inline's node", H +
         "Transform { translation 1 0 0 children [\n"
         "  Inline { url \"parts/part.wrl\" }\n"
         "  Shape { geometry Sphere { radius 2 } }\n"
         "] }\n",
     "object v/snippet.wrl #0 i0 f8 handle=-2\n"
     "  poly 0\n"
     "    poly 1000 T(1 0 0)\n"
     "      poly 0\n"
     "        poly 1000c010 r=3 top=0 h=0\n"
     "      poly 1000c010 r=2 top=0 h=0\n"},
    {"joints of a PROTO become object nodes, children of the joint they sit in", H +
         "PROTO Figure [\n"
         "  field SFRotation LeftShoulderOut 1 0 0 0\n"
         "  field SFRotation LeftElbow 0 0 1 0.5\n"
         "  field SFVec3f UpperArmLength 0 0 -0.3\n"
         "] {\n"
         "  Group { children [\n"
         "    Transform { translation 0 0.2 1.4 rotation IS LeftShoulderOut children [\n"
         "      Shape { geometry Sphere { radius 1 } }\n"
         "      Transform { translation IS UpperArmLength rotation IS LeftElbow children [\n"
         "        Shape { geometry Sphere { radius 2 } }\n"
         "      ] }\n"
         "    ] }\n"
         "    Transform { rotation IS HeadUp children [ Shape { geometry Sphere { radius 3 } } ] }\n"
         "  ] }\n"
         "}\n",
     "object v/snippet.wrl #0 i0 f0\n"
     "  poly 0\n"
     "    poly 0\n"
     "      poly 0\n"
     "      poly 0\n"
     "  object LeftShoulderOut #1 i-1 f8 handle=-1 @(0 0.2 1.4)\n"
     "    poly 1000c010 r=1 top=0 h=0\n"
     "      poly 0\n"
     "    object UpperArmLength #2 i-1 f8 handle=-2 @(0 0 -0.3) A(0 0 28.6479)\n"
     "      poly 1000c010 r=2 top=0 h=0\n"
     "  object HeadUp #3 i-1 f8 handle=-3\n"
     "    poly 1000c010 r=3 top=0 h=0\n"},
};

// A parameterised fixture: each Golden runs as its own test on a fresh VrmlTest.
class VrmlGolden : public VrmlTest, public ::testing::WithParamInterface<Golden> {};

// Loads one golden text and compares the whole scene dump with the expected one.
TEST_P(VrmlGolden, BuildsTheTree) {
  const Golden &g = GetParam();
  // Written before every case so the Inline case can find its file. The radius 3 sphere in this
  // file is the r=3 node that appears under the Inline in that dump.
  writeFile("parts/part.wrl", H + "Shape { geometry Sphere { radius 3 } }\n");
  // ASSERT rather than EXPECT, because dumping a scene that failed to load would compare nothing
  // useful.
  ASSERT_EQ(loadSnippet(g.text), VRML_LOADED);
  EXPECT_EQ(dumpScene(), g.dump);
}

// Runs one test per entry of goldens.
INSTANTIATE_TEST_SUITE_P(NodeTypes, VrmlGolden, ::testing::ValuesIn(goldens));

// ---- accepted and refused texts ------------------------------------------------------------------

struct Case {
  // Describes the case in words; nothing reads this field.
  const char *name;
  // The full text, header included where the case wants one. Some texts leave the header out on
  // purpose.
  std::string text;
  // true expects VRML_LOADED, false expects VRML_FAILED together with a scene left empty.
  bool accepted;
  int polyNodes;  // polygon nodes of the scene when accepted, -1 not checked
};

// One sphere shape that cases join after the header or inside children lists. On its own it adds a
// single polygon node.
const std::string ball = "Shape { geometry Sphere { radius 1 } }\n";

// An empty body and a single sphere both count one polygon node, while a Transform holding the
// ball counts two. The name limits differ by one: a 200-character PROTO name is refused, but a
// 199-character field name loads.
const Case cases[] = {
    {"header after blanks on its line", "   \t#VRML V2.0 utf8\n" + ball, true, 1},
    {"text before the header is skipped", "junk line\nmore # junk\n#VRML V2.0 utf8 more\n" + ball, true, 1},
    {"no header: not read as a model", "Shape { geometry Sphere { radius 1 } }\n", false, -1},
    {"empty body", H, true, 1},
    {"header at the end without a line end", "#VRML V2.0 utf8", true, 1},
    {"numbers with signs, points, exponents and commas",
     H + "Transform { translation +3, -.5, 1.5E+3 rotation 1. 0 0 -1.5e-3 children [" + ball + "] }\n", true, 2},
    {"group without children", H + "Group { }\n", false, -1},
    {"transform with an empty children list", H + "Transform { children [ ] }\n", false, -1},
    {"transform fields after children", H + "Transform { children [" + ball + "] translation 0 0 0 }\n", false, -1},
    {"sphere with one radius", H + ball, true, 1},
    {"empty sphere", H + "Shape { geometry Sphere { } }\n", false, -1},
    {"sphere with two radii", H + "Shape { geometry Sphere { radius 1 radius 2 } }\n", false, -1},
    {"USE is not supported", H + "Group { children [ USE thing ] }\n", false, -1},
    {"a keyword of no rule", H + "Shape { exposedField geometry Sphere { radius 1 } }\n", false, -1},
    {"Box is not supported", H + "Shape { geometry Box { size 1 1 1 } }\n", false, -1},
    {"shape without geometry", H + "Shape { }\n", false, -1},
    {"two appearances", H + "Shape { appearance Appearance { } geometry Sphere { radius 1 } }\n", false, -1},
    {"a point list of four numbers",
     H + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 1 2 3 4 ] } } }\n", false, -1},
    {"a texture point list of three numbers",
     H + "Shape { geometry IndexedFaceSet { texCoord TextureCoordinate { point [ 1 2 3 ] } } }\n", false, -1},
    {"an index past the coordinates",
     H + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 1 0 0 1 1 0 ] } coordIndex [ 0 1 3 -1 ] } }\n",
     false, -1},
    {"a huge index", H + "Shape { geometry IndexedFaceSet { coordIndex [ 1e300 ] } }\n", false, -1},
    {"an index below -1", H + "Shape { geometry IndexedFaceSet { coordIndex [ -2 ] } }\n", false, -1},
    {"a normal index past the normals",
     H + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 ] } coordIndex [ 0 -1 ]\n"
         "normal Normal { vector [ 0 0 1 ] } normalIndex [ 1 ] } }\n",
     false, -1},
    {"per-face colours fewer than the faces",
     H + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 ] } coordIndex [ 0 -1 0 -1 ]\n"
         "color Color { color [ 1 0 0 ] } colorPerVertex FALSE } }\n",
     false, -1},
    {"a string that does not close on its line", H + "Inline { url \"parts/\npart.wrl\" }\n", false, -1},
    {"info strings over a line end", H + "WorldInfo { info [ \"one\ntwo\" ] }\n", true, 1},
    {"an absolute Inline path", H + "Inline { url \"/etc/passwd\" }\n", false, -1},
    {"an Inline path above the home", H + "Inline { url \"v/../../x.wrl\" }\n", false, -1},
    {"a missing Inline file", H + "Inline { url \"parts/none.wrl\" }\n", false, -1},
    {"an Inline file with a syntax error", H + "Inline { url \"parts/broken.wrl\" }\n", false, -1},
    {"an Inline file that includes itself", H + "Inline { url \"parts/self.wrl\" }\n", false, -1},
    {"a PROTO name of 200 characters", H + "PROTO " + std::string(200, 'P') + " [ ] { " + ball + " }\n", false, -1},
    {"a PROTO field name of 199 characters",
     H + "PROTO P [ field SFVec3f " + std::string(199, 'f') + " 0 0 0 ] { " + ball + " }\n", true, 1},
    {"an ID of 100000 characters", H + "PROTO " + std::string(100000, 'P') + " [ ] { " + ball + " }\n", false, -1},
};

// A parameterised fixture for Case, so each text runs as its own test.
class VrmlCases : public VrmlTest, public ::testing::WithParamInterface<Case> {};

// Counts the polygon nodes owned by every object node in qScene. It walks only the flat ownedPolys
// lists, so the tree shape does not matter. An empty scene counts 0.
int polyNodeCount() {
  int n = 0;
  for (const ObjectNode *o = qScene; o; o = o->next)
    for (const PolyNode *p = o->ownedPolys; p; p = p->next) n++;
  return n;
}

// Loads one case after writing the three files the Inline cases refer to.
TEST_P(VrmlCases, AcceptsOrRefuses) {
  const Case &c = GetParam();
  // The target of the accepted Inline cases, and also what a text refused by the Inline checks
  // would load if those checks let it through.
  writeFile("parts/part.wrl", H + ball);
  // A shape left open, so the Inline that reads it hits a syntax error inside the included file.
  writeFile("parts/broken.wrl", H + "Shape {\n");
  // A file that includes itself, so loading it can only succeed if the reader refuses the
  // recursion.
  writeFile("parts/self.wrl", H + "Inline { url \"parts/self.wrl\" }\n");
  int result = loadSnippet(c.text);
  EXPECT_EQ(result, c.accepted ? VRML_LOADED : VRML_FAILED);
  // A refused load must leave no trace: no scene node, no entry in the object table and no Inline
  // counted, even when the error comes from deep inside an included file.
  if (!c.accepted) {
    EXPECT_EQ(qScene, nullptr);
    EXPECT_EQ(loadedObjectCount, 0);
    EXPECT_EQ(inlineCount, 0);
  } else if (c.polyNodes >= 0) {
    EXPECT_EQ(polyNodeCount(), c.polyNodes);
  }
}

// Runs one test per entry of cases.
INSTANTIATE_TEST_SUITE_P(Texts, VrmlCases, ::testing::ValuesIn(cases));

TEST_F(VrmlTest, LineNumbersOfErrorsCountEveryLine) {
  // The error message goes to stdout and is captured here so the test can search it.
  testing::internal::CaptureStdout();
  loadSnippet("\n" + H + "Group {\n children [\n Shape { }\n ] }\n");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error in 'v/snippet.wrl' line 5: parse error"), std::string::npos) << out;
}

// ---- QUOITDATA options ---------------------------------------------------------------------------

struct OptionCase {
  // Text placed between the header and the shape. The leading newline decides whether it stands on
  // its own line.
  const char *comment;
  // The expected flags of the model's object node.
  uint32_t flags;
  // The expected object type, 0 when the options are ignored.
  int type;
  // The expected handle value, which the g= option sets.
  double handle;
};

// Each comment is loaded on its own after a reset, so qScene is the fresh model node. Lowercase
// quoitdata, an unknown type and a comment on the header's line all leave every value at 0. The
// marker is also found in the middle of a line, and CRLF line ends are read like LF.
TEST_F(VrmlTest, OptionsSetTheObjectNode) {
  const OptionCase options[] = {
      {"\n# QUOITDATA r=1 t=R\n", NODE_TURN_ALL, OBJECT_TYPE_RING, 0},
      {"# QUOITDATA r=1 t=R\n", 0, 0, 0},  // on the header's next line: part of the header
      {"\n# quoitdata r=1 t=R\n", 0, 0, 0},
      {"\n# QUOITDATA t=Ball\n", NODE_SPHERICAL, OBJECT_TYPE_BALL, 0},
      {"\n# QUOITDATA t=X r=0x10\n", 0, 0, 0},
      {"\n# QUOITDATA r=-3 t=c g=-0.1\n", NODE_TURN_ALL, OBJECT_TYPE_CLUB, -0.1},
      {"\n# some words QUOITDATA b=juggler background\n", NODE_JUGGLER | NODE_BACKGROUND, 0, 0},
      {"\r\n# QUOITDATA r=1 t=r\r\n", NODE_TURN_ALL, OBJECT_TYPE_RING, 0},
  };
  for (const OptionCase &o : options) {
    SCOPED_TRACE(o.comment);
    // Both resets are needed: without them qScene would still be the previous iteration's node and
    // the object table would already know the snippet's name.
    resetVRMLScene();
    resetObjectTable();
    ASSERT_EQ(loadSnippet(H + o.comment + "Shape { geometry Cone { height 1 } }\n"), VRML_LOADED);
    EXPECT_EQ(qScene->flags, o.flags);
    EXPECT_EQ(qScene->type, o.type);
    EXPECT_DOUBLE_EQ(qScene->handle, o.handle);
  }
}

// With no current node, beginVRMLObject starts a new list in the given pointer and makes it
// current, its poly becoming the current poly node. The scene stays untouched.
TEST_F(VrmlTest, AHeaderWithoutACurrentNodeStartsAList) {
  currentObjectNode = nullptr;
  ObjectNode *list = nullptr;
  ASSERT_EQ(beginVRMLObject(&list), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(currentObjectNode, list);
  EXPECT_EQ(currentPolyNode, list->poly);
  EXPECT_EQ(qScene, nullptr);
  // freeObjectList frees the list and sets the pointer back to null.
  freeObjectList(&list);
  EXPECT_EQ(list, nullptr);
}

// The background option is carried down to the model's root polygon node as a flag.
TEST_F(VrmlTest, BackgroundSphereIsMarked) {
  ASSERT_EQ(loadSnippet(H + "\n# QUOITDATA background\n" + ball), VRML_LOADED);
  EXPECT_TRUE(qScene->poly->flags & POLY_BACKGROUND_SPHERE);
}

// ---- colour rules --------------------------------------------------------------------------------

std::string colouredShape(const char *options) {
  // One QUOITDATA line followed by a grey sphere, so the options apply to that shape alone.
  // Joining several calls yields one shape per set of options.
  return std::string("# QUOITDATA ") + options +
         "\nShape { appearance Appearance { material Material { diffuseColor 0.5 0.5 0.5 } } geometry Sphere { radius 1 } }\n";
}

// The diffuse colours of the first model's polygon nodes, in ownedPolys order. Nodes without
// POLY_DIFFUSE are skipped.
std::vector<std::vector<double>> diffuseColours() {
  std::vector<std::vector<double>> colours;
  for (const PolyNode *p = qScene->ownedPolys; p; p = p->next)
    if (p->flags & POLY_DIFFUSE) colours.push_back({p->diffuseColor[0], p->diffuseColor[1], p->diffuseColor[2]});
  return colours;
}

// Shirt 3 is set to 255, 51, 0, so tex=color gives 255/255, 51/255, 0/255 = 1.0, 0.2, 0.0. Skin is
// drawn once per model file and shared by its skin shapes, and a shape marked both skin and hair
// takes the hair colour.
TEST_F(VrmlTest, ShirtSkinAndHairColours) {
  currentShirt = 3;
  qTShirt[3].red = 255;
  qTShirt[3].green = 51;
  qTShirt[3].blue = 0;
  ASSERT_EQ(loadSnippet(H + "\n" + colouredShape("tex=color") + colouredShape("skin") + colouredShape("skin") +
                        colouredShape("skin hair") + colouredShape("hair")),
            VRML_LOADED);
  auto c = diffuseColours();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], (std::vector<double>{1.0, 0.2, 0.0}));
  EXPECT_EQ(c[1], c[2]);  // one skin per model file
  EXPECT_EQ(c[3], c[4]);  // hair wins over skin
  EXPECT_NE(c[1], c[3]);
  for (const auto &colour : c)
    for (double v : colour) EXPECT_TRUE(v >= 0 && v <= 1);
  // Shirt 3 and currentShirt are global, so they are put back for the tests that follow.
  qTShirt[3] = TShirt{};
  currentShirt = 0;
}

// Without the preference, every randomcolor option keeps the material's 0.5 grey. With it, a
// numbered slot is drawn once and reused, plain randomcolor draws anew for each shape, and a
// second slot differs from the first.
TEST_F(VrmlTest, RandomColoursFollowThePreference) {
  std::string text = H + "\n" + colouredShape("randomcolor=1") + colouredShape("randomcolor=1") +
                     colouredShape("randomcolor") + colouredShape("randomcolor") + colouredShape("randomcolor=2");
  ASSERT_EQ(loadSnippet(text), VRML_LOADED);
  for (const auto &colour : diffuseColours()) EXPECT_EQ(colour, (std::vector<double>{0.5, 0.5, 0.5}));
  resetVRMLScene();
  resetObjectTable();
  qPrefs.randomcolor = 1;
  ASSERT_EQ(loadSnippet(text), VRML_LOADED);
  auto c = diffuseColours();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], c[1]);  // slot 1 is drawn once
  EXPECT_NE(c[2], c[3]);  // plain randomcolor draws every time
  EXPECT_NE(c[4], c[0]);
  // randomcolor=7 is reported on stderr as illegal and leaves the grey unchanged, even with the
  // preference still on.
  testing::internal::CaptureStderr();
  resetVRMLScene();
  resetObjectTable();
  ASSERT_EQ(loadSnippet(H + "\n" + colouredShape("randomcolor=7")), VRML_LOADED);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Illegal option with randomcolor!\n"), std::string::npos);
  EXPECT_EQ(diffuseColours()[0], (std::vector<double>{0.5, 0.5, 0.5}));
}

// A slot option on a face set with a colour list gives every entry the same drawn colour. Here
// both 0.5 entries change, and they change alike.
TEST_F(VrmlTest, RandomColourSlotAppliesToAColourList) {
  qPrefs.randomcolor = 1;
  ASSERT_EQ(loadSnippet(H + "\n# QUOITDATA randomcolor=3\n"
                            "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 ] } coordIndex [ 0 0 0 -1 ]\n"
                            "color Color { color [ 0.5, 0.5, 0.5, 0.5 0.5 0.5 ] } } }\n"),
            VRML_LOADED);
  const PolyNode *p = qScene->poly;
  ASSERT_EQ(p->colorCount, 2);
  for (int i = 0; i < 3; i++) EXPECT_EQ(p->colors[0][i], p->colors[1][i]);
  EXPECT_NE(p->colors[0][0], 0.5);
}

// ---- joints and the kinematics table -------------------------------------------------------------

const std::string elbowFigure = H + "PROTO F [ field SFRotation LeftElbow 0 0 1 0.5 field SFRotation RightElbow -1 0 0 0.25 ] {\n"
                                    "  Group { children [\n"
                                    "    Transform { rotation IS LeftElbow children [" + ball + "] }\n"
                                    "    Transform { rotation IS RightElbow children [" + ball + "] }\n"
                                    "    Transform { rotation IS NoJoint translation 1 0 0 children [" + ball + "] }\n"
                                    "  ] }\n"
                                    "}\n";

// Loading as VRML_FIGURE fills invKinTable[0]. The LeftElbow rotation 0 0 1 0.5 points joint 3 at
// angles[2], holding 0.5 rad × 57.29577951 = 28.65 degrees. The RightElbow axis -1 0 0 points
// joint 9 at angles[0] and sets NODE_NEGATIVE_AXIS.
TEST_F(VrmlTest, JointPointersOfAFigure) {
  ASSERT_EQ(loadSnippet(elbowFigure, VRML_FIGURE), VRML_LOADED);
  const ObjectNode *left = findSceneNode(-1, 1), *right = findSceneNode(-1, 2);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_STREQ(left->name, "LeftElbow");
  EXPECT_EQ(invKinTable[0].joint[3], &left->angles[2]);
  EXPECT_DOUBLE_EQ(left->angles[2], 0.5 * 57.29577951);
  EXPECT_EQ(invKinTable[0].joint[9], &right->angles[0]);
  EXPECT_TRUE(right->flags & NODE_NEGATIVE_AXIS);
  EXPECT_EQ(findSceneNode(-1, 3), nullptr);  // an IS that names no joint makes no joint node
  // Resetting the scene frees the joint nodes, so every table pointer must be cleared with them;
  // none may be left pointing at freed angles.
  resetVRMLScene();
  for (double *joint : invKinTable[0].joint) EXPECT_EQ(joint, nullptr);
}

// The same figure loaded as a scene object while figuresLoaded is already 1 still builds its joint
// nodes, but it must leave invKinTable[0] empty.
TEST_F(VrmlTest, OnlyFiguresWriteTheKinematicsTable) {
  invKinTable[0] = InvKinRecord{};
  figuresLoaded = 1;  // a figure stands already
  ASSERT_EQ(loadSnippet(elbowFigure, VRML_SCENE_OBJECT), VRML_LOADED);
  for (double *joint : invKinTable[0].joint) EXPECT_EQ(joint, nullptr);
  EXPECT_NE(findSceneNode(-1, 1), nullptr);
}

// ---- limits --------------------------------------------------------------------------------------

std::string pointList(int n) {
  // n points at the origin with no coordIndex, which exercises only the size of the coordinate
  // buffer.
  std::string s = H + "Shape { geometry IndexedFaceSet { coord Coordinate { point [";
  for (int i = 0; i < n; i++) s += " 0 0 0";
  return s + " ] } } }\n";
}

// 4999 points fit. 5000 fail, the failure is reported, and the scene stays empty. The load after
// that must succeed, which shows the full buffer did not leave the reader in a broken state.
TEST_F(VrmlTest, TheCoordinateBufferHolds4999) {
  ASSERT_EQ(loadSnippet(pointList(4999)), VRML_LOADED);
  EXPECT_EQ(qScene->poly->coordCount, 4999);
  resetVRMLScene();
  resetObjectTable();
  testing::internal::CaptureStdout();
  EXPECT_EQ(loadSnippet(pointList(5000)), VRML_FAILED);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("VRML_MAX_COORDS exceeded! Too many coords."), std::string::npos);
  EXPECT_EQ(qScene, nullptr);
  // the next model loads as if nothing had happened
  EXPECT_EQ(loadSnippet(H + ball), VRML_LOADED);
}

// Measures each limit at the first count that fails: 101 PROTO fields fail, 31 Inlines fail while
// 30 load, and 100 nested Groups fail while 99 load. 101 IS keywords in one Transform are not
// limited.
TEST_F(VrmlTest, ListLimits) {
  std::string fields = H + "PROTO P [";
  for (int i = 0; i < 101; i++) fields += " field SFVec3f f" + std::to_string(i) + " 0 0 0";
  EXPECT_EQ(loadSnippet(fields + " ] { " + ball + " }\n"), VRML_FAILED);

  std::string inlines = H + "Group { children [";
  for (int i = 0; i < 31; i++) inlines += " Inline { url \"parts/part.wrl\" }";
  writeFile("parts/part.wrl", H + ball);
  EXPECT_EQ(loadSnippet(inlines + " ] }\n"), VRML_FAILED);
  // The failed load must also undo the Inlines it had already read before the 31st.
  EXPECT_EQ(inlineCount, 0);
  // rfind finds the last " Inline", so cutting there drops one and leaves 30.
  EXPECT_EQ(loadSnippet(inlines.substr(0, inlines.rfind(" Inline")) + " ] }\n"), VRML_LOADED);

  auto nested = [](int depth) {
    std::string s = H;
    for (int i = 0; i < depth; i++) s += "Group { children [ ";
    s += ball;
    for (int i = 0; i < depth; i++) s += "] } ";
    return s;
  };
  // Clears the nodes the 30-Inline load left, so the nesting loads start from an empty scene.
  resetVRMLScene();
  EXPECT_EQ(loadSnippet(nested(99)), VRML_LOADED);
  EXPECT_EQ(loadSnippet(nested(100)), VRML_FAILED);

  std::string keywords = H + "PROTO P [ ] { Transform {";
  for (int i = 0; i < 101; i++) keywords += " rotation IS HeadUp";
  EXPECT_EQ(loadSnippet(keywords + " children [" + ball + "] } }\n"), VRML_LOADED);
}

// ---- loading, undo, lookups ----------------------------------------------------------------------

TEST_F(VrmlTest, AFailedLoadLeavesTheSceneAsItWas) {
  // A scene object followed by a figure gives the failed load something to undo against.
  ASSERT_EQ(loadSnippet(H + ball), VRML_LOADED);
  ASSERT_EQ(loadSnippet(elbowFigure, VRML_FIGURE), VRML_LOADED);
  std::string before = dumpScene();
  int figures = figuresLoaded, loaded = loadedObjectCount;
  // elbowFigure ends with "] }\n}\n". Dropping its last three characters removes the PROTO's
  // closing brace and the newline before it, so the figure is cut short at its end.
  const std::string broken = elbowFigure.substr(0, elbowFigure.size() - 3) + "\n";
  EXPECT_EQ(loadSnippet(broken, VRML_FIGURE, "v/broken.wrl"), VRML_FAILED);
  EXPECT_EQ(dumpScene(), before);
  EXPECT_EQ(figuresLoaded, figures);
  EXPECT_EQ(loadedObjectCount, loaded);
  // The failed figure would have used table row figures, so that row must still be empty.
  EXPECT_EQ(invKinTable[figures].joint[3], nullptr);
  EXPECT_EQ(loadSnippet(H + ball), VRML_LOADED);
  // The fifth node on the list carries number 4: the failed load left no node and no used number
  // between the figure and this ball.
  EXPECT_EQ(qScene->next->next->next->next->number, 4);
}

// The file names are relative, so the scratch directory is made current first. A missing model
// falls back to v/dunno.wrl and is marked NODE_TAKES_CHOOSER_MODEL only when it is loaded as
// VRML_JUGGLED. A figure never falls back, there is no fallback once dunno is gone, and a
// directory named like a model fails.
TEST_F(VrmlTest, MissingModelsFallBackOnlyForProps) {
  writeFile("v/dunno.wrl", H + ball);
  std::filesystem::current_path(scratch);
  EXPECT_EQ(loadVRMLFile("v/none.wrl", 0, 0, 0, 0, 0, VRML_JUGGLED), VRML_LOADED);
  EXPECT_STREQ(qScene->name, "v/dunno.wrl");
  EXPECT_TRUE(qScene->flags & NODE_TAKES_CHOOSER_MODEL);
  EXPECT_EQ(loadVRMLFile("v/none.wrl", 0, 0, 0, 0, 0, VRML_FIGURE), VRML_FAILED);
  std::filesystem::remove(scratch / "v/dunno.wrl");
  EXPECT_EQ(loadVRMLFile("v/none.wrl", 0, 0, 0, 0, 0, VRML_JUGGLED), VRML_FAILED);
  std::filesystem::create_directory(scratch / "v/dir.wrl");
  EXPECT_EQ(loadVRMLFile("v/dir.wrl", 0, 0, 0, 0, 0, VRML_FIGURE), VRML_FAILED);
}

// A model is read up to its size bound; a larger one is said and the unknown model stands in.
TEST_F(VrmlTest, AModelAboveItsSizeBoundIsRefused) {
  // The fallback model for the oversized case.
  writeFile("v/dunno.wrl", H + ball);
  std::filesystem::current_path(scratch);
  const struct {
    const char *name;
    size_t size;
    const char *shown;
  } cases[] = {{"v/full.wrl", MAX_MODEL_FILE_SIZE, "v/full.wrl"}, {"v/over.wrl", MAX_MODEL_FILE_SIZE + 1, "v/dunno.wrl"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string model = H + ball;
    // Pads the model with trailing spaces up to exactly c.size bytes, which does not change what
    // the model contains.
    writeFile(c.name, model + std::string(c.size - model.size(), ' '));
    testing::internal::CaptureStderr();
    // Passing loadedObjectCount as the index gives each case a new slot in the object table.
    int loaded = loadVRMLFile(c.name, loadedObjectCount, 0, 0, 0, 0, VRML_JUGGLED);
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(loaded, VRML_LOADED);
    EXPECT_STREQ(currentObjectNode->name, c.shown);
    bool refused = std::string(c.shown) == "v/dunno.wrl";
    // The message is expected only for the refused file. Its text comes from localMessage with the
    // EFBIG reason, so the test follows the local wording.
    EXPECT_EQ(said.find(localMessage(33, c.name, fileErrorReason(EFBIG))) != std::string::npos, refused) << said;
  }
}

// The including model lies in v/models. "bare.wrl" must be found in v, while "parts\\near.wrl" is
// found under v/models. Only when both Inlines load does the polygon node count reach 6.
TEST_F(VrmlTest, InlineNamesWithoutADirectoryAreInV) {
  writeFile("v/bare.wrl", H + ball);
  writeFile("v/models/parts/near.wrl", H + ball);
  ASSERT_EQ(loadSnippet(H + "Group { children [ Inline { url \"bare.wrl\" } Inline { url \"parts\\\\near.wrl\" } ] }\n",
                        VRML_SCENE_OBJECT, "v/models/m.wrl"),
            VRML_LOADED);
  EXPECT_EQ(polyNodeCount(), 6);
}

// loadObjectByName returns 0 on success. The angle of M_PI rad is stored as 180 degrees, and the
// 0x200 passed in ends up in the node's flags.
TEST_F(VrmlTest, FindHideAndLoadByName) {
  writeFile("v/prop.wrl", H + ball);
  std::filesystem::current_path(scratch);
  const double at[3] = {1, 2, 3};
  ASSERT_EQ(loadObjectByName("v/prop.wrl", at, 0, 0, M_PI, 0x200), 0);
  ObjectNode *first = qScene;
  EXPECT_EQ(first->flags & 0x200, 0x200u);
  EXPECT_NEAR(first->angles[2], 180.0, 1e-6);
  EXPECT_EQ(findSceneNode(0, -17), first);
  EXPECT_EQ(findSceneNode(7, 0), first);
  // A second load of the same name adds a node with objectIndex 0 but no new table entry, so
  // loadedObjectCount stays 1.
  ASSERT_EQ(loadObjectByName("v/prop.wrl", at, 0, 0, 0, 0), 0);  // a second instance
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->objectIndex, 0);
  EXPECT_EQ(findSceneNode(9, 1), first->next);
  EXPECT_EQ(loadedObjectCount, 1);
  // hideSceneNodes marks every node of that model.
  hideSceneNodes("v/prop.wrl");
  EXPECT_TRUE(first->flags & NODE_HIDDEN);
  EXPECT_TRUE(first->next->flags & NODE_HIDDEN);
  // Loading a hidden model shows the hidden node again instead of appending a third one.
  ASSERT_EQ(loadObjectByName("v/prop.wrl", at, 0, 0, 0, 0), 0);  // the hidden one comes back
  EXPECT_FALSE(first->flags & NODE_HIDDEN);
  EXPECT_EQ(first->next->next, nullptr);
  // After the reset the table still names the model but the scene has no node of it, so the load
  // builds a fresh node numbered 0.
  resetVRMLScene();  // the table still names the model, the scene has no node of it: load anew
  ASSERT_EQ(loadObjectByName("v/prop.wrl", at, 0, 0, 0, 0), 0);
  ASSERT_NE(qScene, nullptr);
  EXPECT_EQ(qScene->number, 0);
  // A missing file returns this nonzero code rather than 0.
  EXPECT_EQ(loadObjectByName("v/missing.wrl", at, 0, 0, 0, 0), 260);
}

// ObjektEigenschaft reads properties 1 to 5 from the node of each loaded model. Index 2 has no
// model and gives 0 for every property.
TEST_F(VrmlTest, ObjectPropertiesComeFromTheModelsNode) {
  writeFile("v/ball.wrl", H + "\n# QUOITDATA r=1 t=B\nShape { geometry Sphere { radius 0.035 } }\n");
  writeFile("v/club.wrl", H + "\n# QUOITDATA g=-0.1 t=C\nShape { geometry Cylinder { radius 0.02 height 0.5 } }\n");
  std::filesystem::current_path(scratch);
  ASSERT_EQ(loadVRMLFile("v/ball.wrl", 0, 0, 0, 0, 0, VRML_JUGGLED), VRML_LOADED);
  ASSERT_EQ(loadVRMLFile("v/club.wrl", 1, 0, 0, 0, 0, VRML_JUGGLED), VRML_LOADED);
  const int ballProperties[] = {1, 1, 4, -35, 1}, clubProperties[] = {1, 0, 0, -100, 2};
  for (int p = 1; p <= 5; p++) {
    EXPECT_EQ(ObjektEigenschaft(0, -17, p), ballProperties[p - 1]) << p;
    EXPECT_EQ(ObjektEigenschaft(1, -17, p), clubProperties[p - 1]) << p;
    EXPECT_EQ(ObjektEigenschaft(2, -17, p), 0) << p;
  }
}

// Two loads give two nodes. placeLastObjectNode moves only the later one, which takes index 5,
// position and angles, while the first stays number 0.
TEST_F(VrmlTest, PropsTakeTheirPlaceAndTheFloorIsNodeZero) {
  ASSERT_EQ(loadSnippet(H + ball), VRML_LOADED);
  ASSERT_EQ(loadSnippet(H + ball), VRML_LOADED);
  const double position[3] = {1, 2, 0}, angles[3] = {0, 0, 90};
  placeLastObjectNode(5, position, angles);
  EXPECT_EQ(qScene->next->objectIndex, 5);
  EXPECT_DOUBLE_EQ(qScene->next->position[1], 2);
  EXPECT_DOUBLE_EQ(qScene->next->angles[2], 90);
  EXPECT_EQ(qScene->number, 0);
  EXPECT_EQ(qScene->next->number, 1);
}

}  // namespace

// Linking a new node costs no walk through the nodes before it: models of n and of 4n shapes,
// each a Transform among the top-level children, take at most four times the steps.
TEST_F(VrmlTest, LinkingCostGrowsWithTheShapes) {
  // Each model has counts[k] top-level Transforms holding one sphere each, so the second is four
  // times the first.
  long steps[2];
  int counts[2] = {500, 2000};
  for (int k = 0; k < 2; k++) {
    std::string text = "#VRML V2.0 utf8\n";
    for (int i = 0; i < counts[k]; i++)
      text += "Transform { translation " + std::to_string(i) + " 0 0 children [ Shape { geometry Sphere { radius 0.01 } } ] }\n";
    resetVRMLScene();
    // modelTreeLinkSteps is reset before each load, so it counts the steps of that load alone.
    modelTreeLinkSteps = 0;
    ASSERT_EQ(loadSnippet(text), VRML_LOADED);
    steps[k] = modelTreeLinkSteps;
  }
  // A walk over the earlier nodes for every link would grow sixteenfold from 500 to 2000 shapes.
  // The bound allows fourfold growth plus 8 steps of fixed cost.
  EXPECT_LE(steps[1], 4 * steps[0] + 8) << steps[0] << " and " << steps[1] << " steps";
}
