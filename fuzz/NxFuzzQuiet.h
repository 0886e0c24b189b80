#pragma once

// The link's warnings (a body that is no JSON, a row without a readable id) are written for
// nearly every input; formatting and printing them made stderr the fuzzers' bottleneck. Every
// target that includes this header runs with them off.
#include <QLoggingCategory>

inline const bool nxFuzzQuiet = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("nx.link.warning=false\nnx.link.info=false"));
    return true;
}();
