// Editions of other years.  (Starting them comes with the editions work.)
#include "editions.h"

#include "../app/driver.h"

const char HomePageAddress[] = RV3_HOME_PAGE;

std::string ProgramDirectory(const std::string &path) {
  size_t cut = path.find_last_of(":\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool StartOtherEdition() { return false; }

void OfferHomePage() {}
