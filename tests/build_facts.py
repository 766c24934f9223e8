"""The facts that CMake writes into a build tree, build-facts.sh
(cmake/facts.cmake): the Python checks read them as the scripts source
them, rather than reading CMakeCache.txt."""

import os
import shlex


def read_facts(build):
    """{name: value} of build/build-facts.sh."""
    facts = {}
    with open(os.path.join(build, 'build-facts.sh'), encoding='utf-8') as f:
        for line in f:
            name, is_set, value = line.rstrip('\n').partition('=')
            if is_set and not name.startswith('#'):
                facts[name] = ''.join(shlex.split(value))
    return facts


def editions(build):
    """[(year, file name)] of the editions built in build, the tested one
    first."""
    return [(int(year), name) for year, name in
            (pair.split(':', 1) for pair in read_facts(build)['RV_EDITIONS'].split())]
