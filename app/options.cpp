// The usage and the version of the Linux programs, terminal and desktop.
// Like every box, they are Windows-1250 text, printed in the terminal's
// character set.
#include "options.h"

#include "../editions/editions.h"
#include "runstate.h"

// The program's version, given by the build, which numbers the release.
static const char ProgramVersion[] = RV_PRODUCT_VERSION;

// One line of the help: an example or an option, its explanation
// beginning in column 23 so that the explanations stand in one column.
static std::string Row(const std::string &left, const std::string &right) {
  // An empty left gives 22 blanks, which makes the row a continuation of the explanation above it.
  std::string row = "  " + left;
  // The size counts columns because a Windows-1250 character is one byte. "+" makes a row of 3,
  // filled up to 22; a left part of 20 or more gets a single blank instead, so that it never runs
  // into its explanation.
  row.resize(row.size() < 22 ? 22 : row.size() + 1, ' ');
  return row + right + "\n";
}

// Name and year both come from EditionYear, so the examples that spell out the year fit the
// edition that prints them. The name is not taken from the command line: a renamed program still
// shows its edition's name.
static std::string UsageText() {
  const std::string name = EditionFileName(EditionYear);
  const std::string year = NumberText(EditionYear);
  std::string text;
  text += "Použití: " + name + " [DEN[.MĚSÍC[.ROK]]] [+] [@OKNO]\n";
  text += "         " + name + " -h | --help | --version\n\n";

  text += "Ukáže dva biblické texty dne roku " + year +
          ", ze Starého zákona (SZ) a z Nového\n"
          "zákona (NZ), a po nich připomínky dne ze souboru DIAR.TXT.  Bez data\n"
          "ukáže dnešní den.\n\n";

  text += "Datum: den, měsíc a rok oddělené tečkami nebo mezerami.  Rok, nebo měsíc\n"
          "i rok, lze vynechat: pak platí letošní.  Rok 0 až 90 znamená 2000 až 2090,\n"
          "91 až 99 pak 1991 až 1999.\n";
  text += Row(name + " 24.12." + year, "Štědrý den roku " + year);
  text += Row(name + " 24.12.", "24. prosinec letošního roku");
  text += Row(name + " 15", "15. den tohoto měsíce");
  // 04 is read as the number 4, which WidenedYear turns into 2004.
  text += Row(name + " 1.1.04", "1. leden 2004");
  // The shell passes three parameters here. RunDriver joins them with blanks, which the number
  // reader skips just as it does points.
  text += Row(name + " 24 12 " + year, "totéž co 24.12." + year);
  // In 2027-12-24 the reader takes 2027 as the day and stops at the "-"; no month has that many
  // days, so the date is refused.
  text += "Parametr, který nezačíná číslem dne, a datum, které v kalendáři svého roku\n"
          "není (31.2., 29.2.2027, 0.1., 32.1.; 2027-12-24 je den 2027), program\n"
          "odmítne s hlášením (v terminálu na standardní chybový výstup) a skončí\n"
          "s kódem 2.\n\n";

  // The date has to come first: RunDriver finds the "+" anywhere, but "+ 24.12." does not begin
  // with a digit and is refused.
  text += Row("+", "oba texty dne v jednom okénku: " + name + " 24.12." + year + " +");
  // Both forms name the same window: $4D2 is 4 * 256 + 13 * 16 + 2 = 1234.
  text += Row("@OKNO", "okno, kterému okénka patří (@1234, šestnáctkově @$4D2);");
  text += Row("", "na Linuxu se jen předá vydání jiného roku");
  text += Row("-h, --help", "tato nápověda");
  text += Row("--version", "název programu, rok vydání a verze");
  text += "\n";

  text += "Připomínky: soubor DIAR.TXT v aktuálním adresáři, a když tam takový není,\n"
          "~/.config/ranovka/DIAR.TXT ($XDG_CONFIG_HOME/ranovka); Windows-1250, UTF-8\n"
          "nebo UTF-16.  Každý řádek, který se k danému dni hodí, se ukáže zvlášť:\n";
  text += Row("PO Vynést koš", "každé pondělí (NE PO UT ST CT PA SO, též ÚT a ČT);");
  // A date parameter sets day, month and year but leaves CalendarDate's weekday alone.
  text += Row("", "u jiného data podle dnešního dne v týdnu");
  text += Row("15 Zaplatit nájem", "15. den každého měsíce");
  text += Row("15.3. Narozeniny", "každý rok 15. března");
  text += Row("15.3." + year + " Zubař", "jen ten den");
  text += Row("; poznámka", "nikdy, stejně jako prázdný řádek");
  text += Row("jiný text", "vždy, v okénku „[uzel na kapesníku]“");
  text += "\n";

  text += "Vydání: každé vydání nese texty jednoho roku, " + name + " roku " + year +
          ".  Pro datum\n"
          "jiného roku spustí ze své složky se stejnými parametry vydání toho roku\n"
          "(" +
          EditionFileName(2001) +
          " pro rok 2001, jinak rv a rok bez 2000: " + EditionFileName(2004) + ", " +
          EditionFileName(2027) +
          "); když tam není,\n"
          "nabídne domovskou stránku " +
          std::string(HomePageAddress) + ".\n\n";

  // A POSIX parent gets just the low eight bits of an exit status, hence the modulo.
  text += "Návratový kód: 0; 2 pro neplatný parametr; 1, když se výstup nepodaří\n"
          "zapsat; po chybě čtení DIAR.TXT číslo chyby (Runtime error) modulo 256.\n";
  return text;
}

// An empty result tells main() to run the driver, so a new option must return some text. The whole
// parameter is compared, case included.
std::string OptionText(const std::string &option) {
  if (option == "--help" || option == "-h")
    return UsageText();
  if (option == "--version")
    return EditionFileName(EditionYear) + " (" + ProgramCaption() + ") " +
           ProgramVersion + "\n";
  return std::string();
}
