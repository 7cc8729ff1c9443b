/*
 * Builds the text the synthesizer plays from a groove number, a key, an octave and a tempo.
 * grooveBody picks a template and fills its placeholders; sequenceText puts the header carrying
 * the tempo in front of a body. Neither calls the other, so the caller joins the two steps. No
 * state is kept between calls.
 */
#include "harmonica/Grooves.h"

#include "harmonica/HarmonicaModel.h"

#include <array>
#include <cmath>

namespace harmonica {
namespace {

// {T} the transposition, {O} the octave, {P} the octave above. Blanks are
// part of the texts and ignored by the synthesizer.
constexpr std::array<const char*, kGrooves> kTemplates = {
    // 0
    "kt{T}[o{O}l6gl12g]16o{O}[l6cl12c]8[o{O}l6gl12g]8[o{O}l6dl12d]4[o{O}l6cl12c]4[o{O}l6gl12g]7"
    " o{O}l12ff+g",
    // 1
    "kt{T}l4[o{O}g]16o{O}[c]8[o{O}g]8[o{O}d]4[o{O}c]4[o{O}g]8",
    // 2
    "kt{T}l1[o{O}g]4o{O}[c]2[o{O}g]2o{O}do{O}co{O}g l4[g]4",
    // 3
    "kt{T}[o{O} l12gl24g l12bl24b o{P}l12dl24d l12el24e l12fl24f l12el24e l12dl24d"
    " o{O}l12bl24b]4o{O}[l12cl24c l12el24e l12gl24g l12al24a l12b-l24b- l12al24a l12gl24g"
    " l12el24e]2[o{O} l12gl24g l12bl24b o{P}l12dl24d l12el24e l12fl24f l12el24e l12dl24d"
    " o{O}l12bl24b]2o{O} l12dl24d l12f+l24f+ l12al24a l12bl24b o{P}l12cl24c o{O}l12bl24b"
    " l12al24a l12f+l24f+o{O} l12cl24c l12el24e l12gl24g l12al24a l12b-l24b- l12al24a l12gl24g"
    " l12el24e[o{O} l12gl24g l12bl24b o{P}l12dl24d l12el24e l12fl24f l12el24e l12dl24d"
    " o{O}l12bl24b]2",
    // 4
    "kt{T}l8[o{O}gbo{P}defedo{O}b]4o{O}[cegab-age]2"
    "[o{O}gbo{P}defedo{O}b]2o{O}df+abo{P}co{O}baf+o{O}cegab-age[o{O}gbo{P}defedo{O}b]2",
    // 5
    "kt{T}"
    "[l8o{O}gbo{P}dl4fl8fedo{O}l4gr4r4r4]2l8o{O}cegl4b-l8b-agl4cr4r4r4l8o{O}gbo{P}dl4fl8fedo{O}l4"
    "gr4r4r4l8o{O}df+ao{P}l4cl8co{O}bal8o{O}cegl4b-l8b-agl8o{O}gbo{P}dl4fl8fedo{O}l4gr4r4r4",
    // 6
    "kt{T}[o{O}l6gl12g]4o{O}[l6cl12c]4[o{O}l6gl12g]8o{O}[l6cl12c]8[o{O}l6gl12g]8[o{O}l6dl12d]4"
    "[o{O}l6cl12c]4[o{O}l6gl12g]7 o{O}l12ff+g",
    // 7
    "kt{T}l4[o{O}g]4[o{O}c]4o{O}[g]8o{O}[c]8[o{O}g]8[o{O}d]4[o{O}c]4[o{O}g]8",
    // 8
    "kt{T}l1o{O}go{O}c[o{O}g]2o{O}[c]2[o{O}g]2o{O}do{O}co{O}g l4[g]4",
    // 9
    "kt{T}o{O} l12gl24g l12bl24b o{P}l12dl24d l12el24e l12fl24f l12el24e l12dl24d"
    " o{O}l12bl24bo{O}l12cl24c l12el24e l12gl24g l12al24a l12b-l24b- l12al24a l12gl24g l12el24e"
    "[o{O} l12gl24g l12bl24b o{P}l12dl24d l12el24e l12fl24f l12el24e l12dl24d o{O}l12bl24b]2o{O}"
    "[l12cl24c l12el24e l12gl24g l12al24a l12b-l24b- l12al24a l12gl24g l12el24e]2[o{O} l12gl24g"
    " l12bl24b o{P}l12dl24d l12el24e l12fl24f l12el24e l12dl24d o{O}l12bl24b]2o{O} l12dl24d"
    " l12f+l24f+ l12al24a l12bl24b o{P}l12cl24c o{O}l12bl24b l12al24a l12f+l24f+o{O} l12cl24c"
    " l12el24e l12gl24g l12al24a l12b-l24b- l12al24a l12gl24g l12el24e[o{O} l12gl24g l12bl24b"
    " o{P}l12dl24d l12el24e l12fl24f l12el24e l12dl24d o{O}l12bl24b]2",
    // 10
    "kt{T}l8o{O}gbo{P}defedo{O}bo{O}cegab-age[o{O}gbo{P}defedo{O}b]2o{O}[cegab-age]2"
    "[o{O}gbo{P}defedo{O}b]2o{O}df+abo{P}co{O}baf+o{O}cegab-age[o{O}gbo{P}defedo{O}b]2",
    // 11
    "kt{T}[o{O}l6gl12g]4o{P}[l6dl12d]4[o{P}l6cl12c]8[o{O}l6gl12g]4[o{P}l6dl12d]4[o{O}l6gl12g]4"
    "[o{P}l6cl12c]4",
    // 12
    "kt{T}l4[o{O}g]4o{P}[d]4[o{P}c]8[o{O}g]4[o{P}d]4[o{O}g]4[o{P}c]4",
    // 13
    "kt{T}l1o{O}go{P}do{P}[c]2o{O}go{P}do{O}go{P}c",
    // 14
    "kt{T}l1[o{O}g]4o{O}[c]2[o{O}g]2o{O}do{O}co{O}do{O}co{O}do{O}co{O}g l4[g]4",
};

} // namespace

// A tempo of 120 gives 30; 96 gives 37.5, which becomes 38. The tempo has to be above zero, since
// the quotient must fit an int; init_harmo clamps beatNb before it is used.
int beatUnits(double beatNb)
{
    return static_cast<int>(std::floor(3600.0 / beatNb + 0.5));
}

// The number follows the closing "t" of the header directly and "$" ends it, so at tempo 120 the
// body comes after "t30$".
QString sequenceText(double beatNb, const QString& body)
{
    return QStringLiteral("#TMODE{fps=60}; %t %11 @0,48,48,0,0,20s8 t") + QString::number(beatUnits(beatNb)) +
           QLatin1Char('$') + body;
}

QString grooveBody(int rythme, int tonality, int octave)
{
    // Groove -1 or 15 yields an empty string. Without this test the index would run outside the
    // array, which operator[] does not check.
    if (rythme < 0 || rythme >= kGrooves)
        return {};
    // The groove number is the template's place in the table, so moving an entry changes what an
    // already saved number plays.
    QString body = QString::fromLatin1(kTemplates[static_cast<std::size_t>(rythme)]);
    // G is key 7 and needs no shift. C, key 0, gives "kt-7" and B, key 11, gives "kt4", so keys 0
    // to 11 span -7 to 4.
    body.replace(QLatin1String("{T}"), QString::number(tonality - 7));
    // Each replace changes every occurrence. The inserted digits cannot form a new placeholder, so
    // the three may run in any order. At octave 4, "o{O}g" becomes "o4g" and {P} becomes 5.
    body.replace(QLatin1String("{O}"), QString::number(octave));
    body.replace(QLatin1String("{P}"), QString::number(octave + 1));
    return body;
}

} // namespace harmonica
