#pragma once
// Build settings of the container keys, the access-list password affixes
// and the election team's contact address.
// Their values are set when the project is configured (cmake/KvKeys.cmake)
// and live only in the generated kvconfig.cpp.

#include <QString>

namespace kv::config {

QString resultsKey();       // results files and the export file
QString listKey();          // access list and collection-point list
QString precinctListsKey(); // delivered code lists of a precinct installation
QString pointListsKey();    // delivered code lists of a collection-point installation
QString accessPrefix();     // 3 characters hashed before an access-list password
QString accessSuffix();     // 5 characters hashed after it
QString contactEmail();     // the election team's address on the printer test page

} // namespace kv::config
