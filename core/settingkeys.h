/*
 * Gives the settings their names and, for the typed ones, a form and a default. A typed constant
 * goes to read or write, where its struct selects the overload, so callers repeat neither type nor
 * default. The bare C strings further down fit none of those overloads; code using them must
 * choose both itself. The constants are inline constexpr: several source files may include them
 * and share one object per name, and nothing has to be initialised before start-up code reads a
 * setting.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "platform/colors.h"

// The keys of the settings store. Keys of the start-up, main window, tree and
// list come with their type and default; the other subsystems' keys are named
// here and typed where they are used.
namespace core::keys {

// Both pointers are kept as given and not owned, so they must point to text that lives as long as
// the program, such as string literals. The read overload decodes def as UTF-8, so a default may
// hold letters outside ASCII.
struct TextKey {
  const char* name;
  const char* def;
};
struct IntKey {
  const char* name;
  int def;
};
// For values that may have a fraction. A key changed from IntKey to this type goes through another
// store call, readNumber instead of readInt, at each place that reads it.
struct NumberKey {
  const char* name;
  double def;
};
struct BoolKey {
  const char* name;
  bool def;
};
// qint32 is the same C++ type as the int of IntKey; it is the separate struct that sends a colour
// through readColor and writeColor. Declaring a colour as an IntKey would compile and take the
// integer path.
struct ColorKey {
  const char* name;
  qint32 def;
};
// def holds the whole default list as one text, joined by sep. With sep '|' the text "3|4|8"
// stands for the three entries 3, 4 and 8. Reading and writing both pass sep on, so changing it
// for an existing key changes how lists already stored are split.
struct ListKey {
  const char* name;
  const char* def;
  char sep;
};

// Reading throws platform::SettingsError on a text of the wrong form.
QString read(const TextKey& k);
int read(const IntKey& k);
double read(const NumberKey& k);
bool read(const BoolKey& k);
qint32 read(const ColorKey& k);
QStringList read(const ListKey& k);
// The write overloads don't look at the default: a value equal to it is handed to the store like
// any other.
void write(const TextKey& k, const QString& v);
void write(const IntKey& k, int v);
void write(const NumberKey& k, double v);
void write(const BoolKey& k, bool v);
void write(const ColorKey& k, qint32 v);
void write(const ListKey& k, const QStringList& v);

// Start-up login switch values of "WinState".
inline constexpr const char* kLoginOn = "7413085216";
// The default "0" of WinState equals neither of these two texts, so code comparing with them has a
// third case to handle: a store that has no such key yet.
inline constexpr const char* kLoginOff = "2580143865";

// ---- start-up and main window
inline constexpr TextKey WinState{"WinState", "0"};
inline constexpr TextKey LoginString{"LoginString", ""};
inline constexpr TextKey MasterPassword{"MasterPassword", ""};
inline constexpr IntKey ShowAdvice{"ShowAdvice", 0};
// Whole literals are allowed for a double here, because brace initialisation accepts a constant
// that converts without loss.
inline constexpr NumberKey MainLeft{"MainLeft", 1000};
inline constexpr NumberKey MainTop{"MainTop", 1000};
inline constexpr NumberKey MainWidth{"MainWidth", 19200};
inline constexpr NumberKey MainHeight{"MainHeight", 10665};
inline constexpr NumberKey imgSplitterLeft{"imgSplitterLeft", 5000};
inline constexpr IntKey TreeIml{"TreeIml", 1};
inline constexpr IntKey TreeLin{"TreeLin", 1};
// Expand buttons at the competitions too from the first start: without them a
// newcomer's competition does not show that it holds days.
inline constexpr IntKey TreeLnStyle{"TreeLnStyle", 1};
inline constexpr TextKey TreeFontName{"TreeFontName", "MS Sans Serif"};
inline constexpr BoolKey TreeFontBold{"TreeFontBold", false};
inline constexpr BoolKey TreeFontItalic{"TreeFontItalic", false};
inline constexpr NumberKey TreeFontSize{"TreeFontSize", 8};
// The default is computed by sysColor at compile time, so it must stay a constant expression.
inline constexpr ColorKey tvForeColor{"tvForeColor",
                                      platform::sysColor(platform::kColorWindowText)};
inline constexpr TextKey ListFontName{"ListFontName", "MS Sans Serif"};
inline constexpr BoolKey ListFontBold{"ListFontBold", false};
inline constexpr BoolKey ListFontItalic{"ListFontItalic", false};
inline constexpr NumberKey ListFontSize{"ListFontSize", 8};
inline constexpr ColorKey ListFontColor{"ListFontColor",
                                        platform::sysColor(platform::kColorWindowText)};
inline constexpr ColorKey ListBackColor{"ListBackColor",
                                        platform::sysColor(platform::kColorWindow)};
inline constexpr BoolKey ListGreedLines{"ListGreedLines", true};
inline constexpr IntKey lvPic{"lvPic", 1};
inline constexpr IntKey TimeCheck{"TimeCheck", 1};
inline constexpr IntKey tlbStyle{"tlbStyle", 1};
inline constexpr IntKey DifControl{"DifControl", 1};
inline constexpr IntKey DocLang{"DocLang", 0};
inline constexpr BoolKey doBeep{"doBeep", true};
inline constexpr IntKey Prog{"Prog", 1};
// A permutation: each number from 1 to 34 appears once. Adding a column means adding its number
// here and a width to ColWidth, which has 34 entries as well.
inline constexpr ListKey ColPos{
    "ColPos",
    "3|4|8|5|6|7|1|9|10|25|11|12|13|14|15|16|17|18|19|20|21|22|23|24|2|26|27|28|29|30|31|32|33|34",
    '|'};
// The literal is written in two pieces that the compiler joins; the '|' at the end of the first
// piece separates the 21st entry from the 22nd. Without it the two would merge into one entry,
// 20002000, and the list would be one short. The 10th and 26th entries are 0.
inline constexpr ListKey ColWidth{
    "ColWidth",
    "2000|600|800|1500|1300|1300|400|700|700|0|700|700|700|700|700|700|700|2000|2000|2000|2000|"
    "2000|2000|2000|900|0|1400|1400|1400|1400|1400|1400|1400|1400",
    '|'};
inline constexpr IntKey ViewMode{"ViewMode", 0};    // written only
inline constexpr IntKey BoldMarks{"BoldMarks", 0};  // written only

// ---- the other subsystems (types and defaults where they are used)
// event card and judges
inline constexpr const char* ColStringJudges = "ColStringJudges";
// group builder and group building
inline constexpr const char* GRsec = "GRsec";
inline constexpr const char* INDsec = "INDsec";
inline constexpr const char* MANsec = "MANsec";
inline constexpr const char* ESTsec = "ESTsec";
inline constexpr const char* ESTsecShort = "ESTsecShort";
inline constexpr const char* AERsec = "AERsec";
inline constexpr const char* ARTsec = "ARTsec";
inline constexpr const char* KATsec = "KATsec";
inline constexpr const char* OFPsec = "OFPsec";
inline constexpr const char* OFPExString = "OFPExString";
inline constexpr const char* OFPChString = "OFPChString";
inline constexpr const char* sfNum = "sfNum";
inline constexpr const char* sfMin = "sfMin";
// participant card and import
inline constexpr const char* UsePrompt = "UsePrompt";
inline constexpr const char* ColString = "ColString";
inline constexpr const char* ColStringGroup = "ColStringGroup";
// rhythmic scoring
inline constexpr const char* CalcDWA = "CalcDWA";
// network judging
inline constexpr const char* MeHeight = "MeHeight";
inline constexpr const char* MeWidth = "MeWidth";
inline constexpr const char* SecretarName = "SecretarName";
// scoreboards
inline constexpr const char* mntLang = "mntLang";
inline constexpr const char* mntEventName = "mntEventName";
inline constexpr const char* mntMesto = "mntMesto";
inline constexpr const char* mntImgVisible = "mntImgVisible";
inline constexpr const char* mntLogoVisible = "mntLogoVisible";
inline constexpr const char* mntFontName = "mntFontName";
inline constexpr const char* mntFontBold = "mntFontBold";
inline constexpr const char* mntFontItalic = "mntFontItalic";
inline constexpr const char* mntForeColor = "mntForeColor";
inline constexpr const char* mntBackColor = "mntBackColor";
inline constexpr const char* hedBackColor = "hedBackColor";
inline constexpr const char* hedForeColor = "hedForeColor";
inline constexpr const char* tabBackColor = "tabBackColor";
inline constexpr const char* tabForeColor = "tabForeColor";
inline constexpr const char* mntEventNameEST = "mntEventNameEST";
inline constexpr const char* mntMestoEST = "mntMestoEST";
inline constexpr const char* mntLogoVisibleEST = "mntLogoVisibleEST";
inline constexpr const char* mntFontNameEST = "mntFontNameEST";
inline constexpr const char* mntFontBoldEST = "mntFontBoldEST";
inline constexpr const char* mntFontItalicEST = "mntFontItalicEST";
inline constexpr const char* mntForeColorEST = "mntForeColorEST";
inline constexpr const char* mntBackColorEST = "mntBackColorEST";
// The suffixed sets differ, so a name can't be made by adding a suffix to any name of the plain
// set: this one has no mntMesto, and mntImgVisible has no suffixed form at all.
inline constexpr const char* mntEventNameKAT = "mntEventNameKAT";
inline constexpr const char* mntLogoVisibleKAT = "mntLogoVisibleKAT";
inline constexpr const char* mntFontNameKAT = "mntFontNameKAT";
inline constexpr const char* mntFontBoldKAT = "mntFontBoldKAT";
inline constexpr const char* mntFontItalicKAT = "mntFontItalicKAT";
inline constexpr const char* mntForeColorKAT = "mntForeColorKAT";
inline constexpr const char* mntBackColorKAT = "mntBackColorKAT";
inline constexpr const char* mntEventNameOFP = "mntEventNameOFP";
inline constexpr const char* mntMestoOFP = "mntMestoOFP";
inline constexpr const char* mntLogoVisibleOFP = "mntLogoVisibleOFP";
inline constexpr const char* mntFontNameOFP = "mntFontNameOFP";
inline constexpr const char* mntFontBoldOFP = "mntFontBoldOFP";
inline constexpr const char* mntFontItalicOFP = "mntFontItalicOFP";
inline constexpr const char* mntForeColorOFP = "mntForeColorOFP";
inline constexpr const char* mntBackColorOFP = "mntBackColorOFP";
// This set holds font and colour names only, and ends with one the other sets lack,
// mntBackColorAllAER.
inline constexpr const char* mntFontNameAER = "mntFontNameAER";
inline constexpr const char* mntFontBoldAER = "mntFontBoldAER";
inline constexpr const char* mntFontItalicAER = "mntFontItalicAER";
inline constexpr const char* mntForeColorAER = "mntForeColorAER";
inline constexpr const char* mntBackColorAER = "mntBackColorAER";
inline constexpr const char* mntBackColorAllAER = "mntBackColorAllAER";
// finals and classification
inline constexpr const char* MaxGirls = "MaxGirls";
inline constexpr const char* MakeRanges = "MakeRanges";
inline constexpr const char* CopyMarks = "CopyMarks";
inline constexpr const char* AddGroup = "AddGroup";
inline constexpr const char* GradeFrom = "GradeFrom";
inline constexpr const char* GradeTo = "GradeTo";
// medals
inline constexpr const char* GoldBall = "GoldBall";
inline constexpr const char* SilverBall = "SilverBall";
inline constexpr const char* BronzeBall = "BronzeBall";
// document options
inline constexpr const char* ColN = "ColN";
inline constexpr const char* FullFIO = "FullFIO";
inline constexpr const char* JudgeName = "JudgeName";
inline constexpr const char* ShowMembers = "ShowMembers";
inline constexpr const char* picVar = "picVar";
inline constexpr const char* aerPrintCity = "aerPrintCity";
inline constexpr const char* aerPrintCoach = "aerPrintCoach";
// update check: the maker's version page; the default comes from the build
#ifndef TARVEX_UPDATE_CHECK_URL
#define TARVEX_UPDATE_CHECK_URL ""
#endif
// The #ifndef keeps a value given by the build. It must be a string literal, since def is a const
// char*, and the same for each source file that includes this header: an inline constant needs one
// identical definition throughout the program.
inline constexpr TextKey UpdateCheckUrl{"UpdateCheckUrl", TARVEX_UPDATE_CHECK_URL};
// ... and the maker's updater file (its signature at the same address + ".sig")
#ifndef TARVEX_UPDATER_URL
#define TARVEX_UPDATER_URL ""
#endif
// Follows the same rule as UpdateCheckUrl: one string literal for the whole build.
inline constexpr TextKey UpdaterUrl{"UpdaterUrl", TARVEX_UPDATER_URL};
// music and video
inline constexpr const char* SavedPath = "SavedPath";
inline constexpr const char* Seconds = "Seconds";
inline constexpr const char* Sounds = "Sounds";
inline constexpr const char* StopTime = "StopTime";

}  // namespace core::keys
