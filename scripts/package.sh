#!/usr/bin/env bash
# Builds the Debian package sayrel_VERSION_ARCH.deb, with the packages of its dictionary,
# its library and its Python module beside it, into the project's folder with debhelper,
# and checks them with lintian (an error fails the build).
#   scripts/package.sh
# dpkg-buildpackage writes its products beside the tree it builds, so it builds a copy
# of the project's files in build-deb/ and the checkout stays clean.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
tree=build-deb/sayrel-$version
rm -rf build-deb
mkdir -p "$tree"
git ls-files -z | xargs -0 cp --parents -t "$tree"
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -b -us -uc)

package=sayrel_${version}_${arch}.deb
cp build-deb/*_"$version"_*.deb .
lintian --fail-on error --info "build-deb/sayrel_${version}_${arch}.changes"
echo "built $package"
