/*
 * Supplies the harmonica screens' texts in three languages, from two kinds of storage. Lists that
 * fill combo boxes or name a value are whole tables, picked by column and handed out by reference,
 * so callers share one copy. Single captions are written as trios of literals at the place of use,
 * and pick turns the right one into a new string. The tables are built during static
 * initialisation, so they must not be read from another file's static initialiser. A row number is
 * the stored value itself or a fixed offset from it, which makes row order part of the model and
 * not just of the display.
 */
#include "harmonica/HarmonicaModel.h"

#include <array>

namespace harmonica {
namespace {

// Each table in English, French and German, in that order.

// Row = semitones above C.
const std::array<QStringList, 3> kKeyNames = {
    QStringList{
        QStringLiteral("C"),
        QStringLiteral("C♯/D♭"),
        QStringLiteral("D"),
        QStringLiteral("D♯/E♭"),
        QStringLiteral("E"),
        QStringLiteral("F"),
        QStringLiteral("F♯/G♭"),
        QStringLiteral("G"),
        QStringLiteral("G♯/A♭"),
        QStringLiteral("A"),
        QStringLiteral("A♯/B♭"),
        QStringLiteral("B"),
    },
    QStringList{
        QStringLiteral("Do"),
        QStringLiteral("Do♯/Ré♭"),
        QStringLiteral("Ré"),
        QStringLiteral("Ré♯/Mi♭"),
        QStringLiteral("Mi"),
        QStringLiteral("Fa"),
        QStringLiteral("Fa♯/Sol♭"),
        QStringLiteral("Sol"),
        QStringLiteral("Sol♯/La♭"),
        QStringLiteral("La"),
        QStringLiteral("La♯/Si♭"),
        QStringLiteral("Si"),
    },
    QStringList{
        QStringLiteral("C"),
        QStringLiteral("Cis/Des"),
        QStringLiteral("D"),
        QStringLiteral("Dis/Es"),
        QStringLiteral("E"),
        QStringLiteral("F"),
        QStringLiteral("Fis/Ges"),
        QStringLiteral("G"),
        QStringLiteral("Gis/As"),
        QStringLiteral("A"),
        QStringLiteral("Ais/B"),
        QStringLiteral("H"),
    },
};

// Row = harmoModeS.
const std::array<QStringList, 3> kModeNames = {
    QStringList{
        QStringLiteral("I know the key & look for a(n) harmonica/position"),
        QStringLiteral("I have an harmonica & look for the key/position"),
    },
    QStringList{
        QStringLiteral("Je connais la tonalité & cherche un(e) harmonica/position"),
        QStringLiteral("J'ai un harmonica & cherche la tonalité/position"),
    },
    QStringList{
        QStringLiteral("Ich kenne den Tonart & suche die Mundharmo/Position"),
        QStringLiteral("Ich habe eine Mundharmo & suche den Tonart/Position"),
    },
};

// Row r names position r + 1.
const std::array<QStringList, 3> kPositionNames = {
    QStringList{
        QStringLiteral("1st"),
        QStringLiteral("2nd"),
        QStringLiteral("3rd"),
        QStringLiteral("4th"),
        QStringLiteral("5th"),
        QStringLiteral("6th"),
        QStringLiteral("7th"),
        QStringLiteral("8th"),
        QStringLiteral("9th"),
        QStringLiteral("10th"),
        QStringLiteral("11th"),
        QStringLiteral("12th"),
    },
    QStringList{
        QStringLiteral("1ère"),
        QStringLiteral("2ème"),
        QStringLiteral("3ème"),
        QStringLiteral("4ème"),
        QStringLiteral("5ème"),
        QStringLiteral("6ème"),
        QStringLiteral("7ème"),
        QStringLiteral("8ème"),
        QStringLiteral("9ème"),
        QStringLiteral("10ème"),
        QStringLiteral("11ème"),
        QStringLiteral("12ème"),
    },
    QStringList{
        QStringLiteral("1."),
        QStringLiteral("2."),
        QStringLiteral("3."),
        QStringLiteral("4."),
        QStringLiteral("5."),
        QStringLiteral("6."),
        QStringLiteral("7."),
        QStringLiteral("8."),
        QStringLiteral("9."),
        QStringLiteral("10."),
        QStringLiteral("11."),
        QStringLiteral("12."),
    },
};

// Row = scaleS.
const std::array<QStringList, 3> kScaleNames = {
    QStringList{
        QStringLiteral("Blues Scale"),
        QStringLiteral("Major Pentatonic Scale"),
        QStringLiteral("Minor Pentatonic Scale"),
        QStringLiteral("Major Scale, Mode 1 (C) of the Major system (Ionian mode)"),
        QStringLiteral("Mode 6 (A): Minor Natural/melodic descending (Eolian mode)"),
        QStringLiteral("Mode 2 (D): Dorian mode"),
        QStringLiteral("Mode 3 (E): Phrygian mode"),
        QStringLiteral("Mode 4 (F): Lydian mode"),
        QStringLiteral("Mode 5 (G): Mixolydian mode"),
        QStringLiteral("Mode 7 (B): Locrian mode"),
        QStringLiteral("Mode 1 of the Melodic minor ascending system"),
        QStringLiteral("Mode 2: Dorian mode ♭9/♭2"),
        QStringLiteral("Mode 3: Lydian augmented ♯5"),
        QStringLiteral("Mode 4: Bartók, Lydian dominant ♭7, acoustic scale"),
        QStringLiteral("Mode 5: Mixolydian ♭6/♭13"),
        QStringLiteral("Mode 6: Locrian ♮2/♮9/eolian ♭5"),
        QStringLiteral("Mode 7: Altered/Super locrian"),
        QStringLiteral("Mode 1 of the Harmonic minor system"),
        QStringLiteral("Mode 2: Locrian ♮6/♮13"),
        QStringLiteral("Mode 3: Major augmented / ionian ♯5"),
        QStringLiteral("Mode 4: Dorian ♯4/♯11"),
        QStringLiteral("Mode 5: Phrygian major / phrygian ♮3"),
        QStringLiteral("Mode 6: Lydian ♯2/♯9(A)"),
        QStringLiteral("Mode 7: Super locrian diminished / altered diminished"),
    },
    QStringList{
        QStringLiteral("Gamme Blues"),
        QStringLiteral("Gamme Pentatonique majeure"),
        QStringLiteral("Gamme Pentatonique mineure"),
        QStringLiteral("Gamme Majeure, Mode 1 (de Do) du système Majeur (Mode ionien)"),
        QStringLiteral("Mode 6 (de La) Mineur naturel/melodique descendant (Mode éolien)"),
        QStringLiteral("Mode 2 (de Ré): Mode dorien"),
        QStringLiteral("Mode 3 (de Mi): Mode phrygien"),
        QStringLiteral("Mode 4 (de Fa): Mode lydien"),
        QStringLiteral("Mode 5 (de Sol): Mode mixolydien"),
        QStringLiteral("Mode 7 (de Si): Mode locrien"),
        QStringLiteral("Mode 1 du système mineur mélodique ascendant"),
        QStringLiteral("Mode 2: Mode dorien ♭9/♭2"),
        QStringLiteral("Mode 3: Mode lydien augmenté ♯5"),
        QStringLiteral("Mode 4: Mode Bartók, Lydien dominante ♭7"),
        QStringLiteral("Mode 5: Mode Mixolydien ♭6/♭13"),
        QStringLiteral("Mode 6: Mode locrien ♮2/♮9/éolien ♭5"),
        QStringLiteral("Mode 7: Mode Altéré/super locrien"),
        QStringLiteral("Mode 1 du système Mineur harmonique"),
        QStringLiteral("Mode 2: Locrien ♮6/♮13"),
        QStringLiteral("Mode 3: Majeur augmenté / ionien ♯5"),
        QStringLiteral("Mode 4: Mode dorien ♯4/♯11"),
        QStringLiteral("Mode 5: Phrygien majeur / phrygien ♮3"),
        QStringLiteral("Mode 6: Mode Lydien ♯2/♯9"),
        QStringLiteral("Mode 7: Super locrien diminué / altéré diminué"),
    },
    QStringList{
        QStringLiteral("Blues Tonleiter"),
        QStringLiteral("Dur-Pentatonik Tonleiter"),
        QStringLiteral("Moll-Pentatonik Tonleiter"),
        QStringLiteral("Dur Tonleiter, 1. Modus (C) des Dur Systems (Ionischer Modus)"),
        QStringLiteral("6. Modus (A): Moll Natürlich (Äolischer Modus)"),
        QStringLiteral("2. Modus (D): Dorischer Modus"),
        QStringLiteral("3. Modus (E): Phrygischer Modus"),
        QStringLiteral("4. Modus (F): Lydischer Modus"),
        QStringLiteral("5. Modus (G): Mixolydischer Modus"),
        QStringLiteral("7. Modus (H): Lokrischer Modus"),
        QStringLiteral("1. Modus des Moll melodisch abwärts Systems"),
        QStringLiteral("2. Modus: Dorisch ♭9/♭2"),
        QStringLiteral("3. Modus: Lydisch erweitert ♯5"),
        QStringLiteral("4. Modus: Bartók, Lydisch dominant ♭7, akustische Skala"),
        QStringLiteral("5. Modus: Mixolydischer ♭6/♭13"),
        QStringLiteral("6. Modus: Lokrisch ♮2/♮9/Äolisch ♭5"),
        QStringLiteral("7. Modus: Superlokrisch, alterierte Skala"),
        QStringLiteral("1. Modus des Moll Harmonisch Systems"),
        QStringLiteral("2. Modus: Lokrisch ♮6/♮13"),
        QStringLiteral("3. Modus: Dur erweitert/ ionisch ♯5"),
        QStringLiteral("4. Modus: Dorisch ♯4/♯11"),
        QStringLiteral("5. Modus: Phrygisch Dur / Phrygisch ♮3"),
        QStringLiteral("6. Modus: Lydisch ♯2/♯9"),
        QStringLiteral("7. Modus: Superlokrisch, verminderte alterierte Skala"),
    },
};

// Row = rythmeS.
const std::array<QStringList, 3> kGrooveNames = {
    QStringList{
        QStringLiteral("Swing rhythm 12-bar blues"),
        QStringLiteral("Straight rhythm 12-bar blues"),
        QStringLiteral("Constant tones 12-bar blues"),
        QStringLiteral("Swing up & down 12-bar blues"),
        QStringLiteral("Scale up & down 12-bar blues"),
        QStringLiteral("Just a Little Bit Style"),
        QStringLiteral("Swing rhythm 12-bar blues Quick Change"),
        QStringLiteral("Straight rhythm 12-bar blues Quick Change"),
        QStringLiteral("Constant tones 12-bar blues Quick Change"),
        QStringLiteral("Swing up & down 12-bar blues Quick Change"),
        QStringLiteral("Scale up & down 12-bar blues Quick Change"),
        QStringLiteral("Swing rhythm 8-bar blues bars"),
        QStringLiteral("Straight rhythm 8-bar blues"),
        QStringLiteral("Constant tones 8-bar blues"),
        QStringLiteral("Constant tones 16-bar blues (Watermelon Man)"),
    },
    QStringList{
        QStringLiteral("Rythme Swing Blues 12 mesures"),
        QStringLiteral("Rythme régulier Blues 12 mesures"),
        QStringLiteral("Notes constantes Blues 12 mesures"),
        QStringLiteral("Swing asc. & desc. Blues 12 mesures"),
        QStringLiteral("Gamme asc. & desc. Blues 12 mesures"),
        QStringLiteral("Just a Little Bit Style"),
        QStringLiteral("Rythme Swing Blues 12 mesures Quick Change"),
        QStringLiteral("Rythme régulier Blues 12 mesures Quick Change"),
        QStringLiteral("Notes constantes Blues 12 mesures Quick Change"),
        QStringLiteral("Swing asc. & desc. Blues 12 mesures Quick Change"),
        QStringLiteral("Gamme asc. & desc. Blues 12 mesures Quick Change"),
        QStringLiteral("Rythme Swing Blues 8 mesures"),
        QStringLiteral("Rythme régulier Blues 8 mesures"),
        QStringLiteral("Notes constantes Blues 8 mesures"),
        QStringLiteral("Notes constantes Blues 16 mesures (Watermelon Man)"),
    },
    QStringList{
        QStringLiteral("Swing Rhythmus 12-taktige Blues"),
        QStringLiteral("Gerader Rhythmus 12-taktige Blues"),
        QStringLiteral("Konstante Noten 12-taktige Blues"),
        QStringLiteral("Swing hoch & runter 12-taktige Blues"),
        QStringLiteral("Skala hoch & runter 12-taktige Blues"),
        QStringLiteral("Just a Little Bit Style"),
        QStringLiteral("Swing Rhythmus 12-taktige Blues Quick Change"),
        QStringLiteral("Gerader Rhythmus 12-taktige Blues Quick Change"),
        QStringLiteral("Konstante Noten 12-taktige Blues Quick Change"),
        QStringLiteral("Swing hoch & runter 12-taktige Blues Quick Change"),
        QStringLiteral("Skala hoch & runter 12-taktige Blues Quick Change"),
        QStringLiteral("Swing Rhythmus 8-taktige Blues"),
        QStringLiteral("Gerader Rhythmus 8-taktige Blues"),
        QStringLiteral("Konstante Noten 8-taktige Blues"),
        QStringLiteral("Konstante Noten 16-taktige Blues (Watermelone Man)"),
    },
};

// One caption in the three languages, filled by position as English, French, German. Swapping two
// texts still compiles and only shows up as the wrong language on screen, and leaving out the last
// one leaves a null pointer in de. The struct owns nothing: it points at string literals, which
// live as long as the program, so a temporary trio can be passed straight to pick.
struct CaptionTexts
{
    const char16_t* en;
    const char16_t* fr;
    const char16_t* de;
};

// Selects by enumerator name, so unlike column it does not depend on the order in which Language
// is declared. English sits after the switch, which gives the function a result on every path. The
// text is copied up to its terminating zero into a QString of its own, so the returned caption is
// independent of the trio.
QString pick(Language language, const CaptionTexts& texts)
{
    switch (language) {
    case Language::Fr:
        return QString::fromUtf16(texts.fr);
    case Language::De:
        return QString::fromUtf16(texts.de);
    case Language::En:
        break;
    }
    return QString::fromUtf16(texts.en);
}

// Uses the enumerator's number as an index: En is 0, Fr is 1 and De is 2, the order in which each
// table lists its languages. Reordering Language would silently swap the texts of all the tables.
// A fourth language needs a fourth list in each table first, because operator[] on std::array does
// not promise a range check and index 3 would read past the end.
std::size_t column(Language language)
{
    return static_cast<std::size_t>(language);
}

} // namespace

// Serves harmonica keys and song keys alike, since both count semitones above C: key 7 reads G,
// Sol or G. Always look up by number and never by text, because one spelling can mean different
// keys: "B" is row 11 in English, while the German list has "Ais/B" in row 10 and "H" in row 11.
const QStringList& keyNames(Language language)
{
    return kKeyNames[column(language)];
}

// The two rows must stay in step with the mode test in choose. Row 0 says the key is known, and
// there a harmonica or position choice leaves the song key alone; row 1 says the harmonica is
// known, and there a song or position choice leaves the harmonica alone.
const QStringList& modeNames(Language language)
{
    return kModeNames[column(language)];
}

// This is the one table here whose row is not the stored value. Position 2 is found in row 1,
// "2nd", so code that selects a row from a position subtracts 1, and choose adds it back when a
// row is picked.
const QStringList& positionNames(Language language)
{
    return kPositionNames[column(language)];
}

// The 24 rows match kScales, and clampScale stops at row 23. Rows 0 to 2 are the blues and
// pentatonic scales, 3 to 9 the modes of the major system, 10 to 16 those of melodic minor and 17
// to 23 those of harmonic minor. In the major group mode 6 comes second, so mode 2 is row 5 and
// not row 4; in the two minor groups mode m is simply row 9 + m or 16 + m. A new row in the middle
// would change the meaning of every stored scale after it.
const QStringList& scaleNames(Language language)
{
    return kScaleNames[column(language)];
}

// The 15 rows match kGrooves. Rows 0 to 4 return as quick-change versions six rows further on, so
// row 1, the straight 12-bar blues, pairs with row 7; row 5 has no such partner. The same number
// is handed to grooveBody when a groove is built, so a row moved here would name one groove and
// play another.
const QStringList& grooveNames(Language language)
{
    return kGrooveNames[column(language)];
}

// The values fill HarmoCaptions by position, and since all its fields are QString, a swapped pair
// would compile and put a caption in the wrong place. These labels stand alone and end at the
// colon. The full-screen chart builds its own label words, with a space and the value after them,
// in fullScreenCaptions, so a changed wording has to be made in both places.
HarmoCaptions harmoCaptions(Language language)
{
    return {
        pick(language, {u"Diatonic harmonica layout (Richter-tuned)", u"Harmonica diatonique (Accordage Richter)",
                        u"Diatonisches Mundharmonika (Richterstimmung)"}),
        pick(language, {u"display mode", u"Mode d'affichage", u"Anzeigemodus"}),
        pick(language, {u"Harmonica:", u"Harmonica:", u"Mundharmonika:"}),
        pick(language, {u"Tonality:", u"Tonalité:", u"Tonalität:"}),
        pick(language, {u"Position:", u"Position:", u"Position:"}),
        pick(language, {u"Scale:", u"Gamme:", u"Tonleiter:"}),
        pick(language, {u"Octave:", u"Octave:", u"Oktave:"}),
        pick(language, {u"Blues scheme:", u"Schema Blues:", u"Blues-Schema:"}),
    };
}

// The rows take no language and read the same in all three. The list is built on the first call
// and kept until the program ends, so the reference stays valid. Choosing a row changes none of
// the keys: choose passes HarmoCombo::Schema through untouched.
const QStringList& bluesSchemes()
{
    static const QStringList rows = {
        QStringLiteral("I-IV-V, 12 bars"),      QStringLiteral("I-IV-V, 12 bars, quick change"),
        QStringLiteral("I-V-IV, 8 bars"),       QStringLiteral("I-IV-V, 16 bars"),
        QStringLiteral("i-iv-v, 12 bars minor"), QStringLiteral("I-IV-V, 24 bars"),
    };
    return rows;
}

// Returns a new string on each call, so a label already on screen does not follow a language
// change until it is set again.
QString fullScreenLabel(Language language)
{
    return pick(language, {u"Full screen", u"Plein écran", u"Vollbild"});
}

QString closeLabel(Language language)
{
    return pick(language, {u"Close", u"Fermer", u"Schließen"});
}

// As in harmoCaptions, the order of the seven picks has to follow the struct's fields. The two
// order lines are written out in full for each language because the note names differ: the last
// sharp is B, Si or H. The flats are the sharps read backwards, F C G D A E B against B E A D G C
// F, so a correction to one line usually calls for the mirrored change in the other.
CircleCaptions circleCaptions(Language language)
{
    return {
        pick(language, {u"Circle of fifths", u"Cercle des quintes", u"Quintenzirkel"}),
        pick(language, {u"Fifths", u"Quintes", u"Quinten"}),
        pick(language, {u"Quarts", u"Quartes", u"Quarten"}),
        pick(language, {u"Major", u"Majeur", u"Dur"}),
        pick(language, {u"Minor", u"Mineur", u"Moll"}),
        pick(language, {u"Order of sharps: F C G D A E B", u"Ordre des Dièses: Fa Do Sol Ré La Mi Si",
                        u"Kreuz-Reihenfolge: F C G D A E H"}),
        pick(language, {u"Order of flats: B E A D G C F", u"Ordre des Bémols: Si Mi La Ré Sol Do Fa",
                        u"B-Reihenfolge: H E A D G C F"}),
    };
}

} // namespace harmonica
