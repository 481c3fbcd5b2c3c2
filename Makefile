# The two commands: `make run` builds and opens the calculator, `make test` builds and runs every test.
# Both install the Debian packages they need when they are missing. `make web` builds the page into
# build-web/site and `make serve-web` serves it on 127.0.0.1 (PORT=8080 unless given).

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
BUILD_WIN  ?= build-windows
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DTORVO_WERROR=ON
endif
FUZZ_SECONDS ?= 20
BUILD_WEB  ?= build-web
PORT       ?= 8080
# Emscripten's tools need Debian's node modules (acorn), which this node does not search.
EMSDK_ENV  := NODE_PATH=/usr/share/nodejs

# Debian packages: building and running, then what only the tests need.
RUN_PACKAGES  := g++ cmake ninja-build make qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev \
                 fonts-dejavu-core fonts-dejavu-extra libcli11-dev nlohmann-json3-dev \
                 libfast-float-dev libfmt-dev
TEST_PACKAGES := libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format \
                 binutils-mingw-w64-x86-64 desktop-file-utils appstream lintian dpkg-dev file \
                 man-db libmpfr-dev poppler-utils
# The page: the core compiled to WebAssembly, its icons, and the browser its tests drive.
WEB_PACKAGES  := emscripten binaryen chromium librsvg2-bin nodejs

# The Windows program: the cross-compiler, the zip's tools, and Wine to test it.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 groff-base zip wine64

VERSION := $(shell sed -n 's/^project.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# Wine in a prefix of the build folder's own, so that every clean build starts from a new one,
# without the dialogs that offer to download Wine's .NET and browser parts.
WINE := WINEPREFIX=$(abspath $(BUILD_WIN))/wineprefix WINEDEBUG=-all \
        WINEDLLOVERRIDES='mscoree,mshtml=' /usr/lib/wine/wine64

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Installs the packages named, if any, in one apt-get run.
install = m="$(strip $(1))"; if [ -n "$$m" ]; then echo "Installing $$m"; $(SUDO) apt-get update -qq && \
  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$m; fi
missing = $(shell for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done)

.PHONY: all build run test test-plain test-web test-windows test-sanitize test-fuzz format format-check \
        package deps-run deps-test deps-web deps-windows web serve-web bench-web windows clean

all: build

deps-run:
	@$(call install,$(call missing,$(RUN_PACKAGES)))

deps-test: deps-run
	@$(call install,$(call missing,$(TEST_PACKAGES)))

deps-web:
	@$(call install,$(call missing,$(WEB_PACKAGES)) $(if $(shell command -v npm),,npm))

deps-windows:
	@$(call install,$(call missing,$(WINDOWS_PACKAGES)))

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps-run $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	./$(BUILD)/ui/torvo-pll-filter

# The stages one after the other, each with its time as it ends, so that a slow one shows.
TEST_STAGES := deps-test format-check test-plain test-web test-windows test-sanitize test-fuzz
test:
	@total=$$(date +%s); for stage in $(TEST_STAGES); do \
	  start=$$(date +%s); $(MAKE) --no-print-directory $$stage || \
	    { echo "== $$stage failed after $$(( $$(date +%s) - start )) s"; exit 1; }; \
	  echo "== $$stage passed in $$(( $$(date +%s) - start )) s"; \
	done; echo "== make test passed in $$(( $$(date +%s) - total )) s"

test-plain: $(BUILD)/build.ninja
	cmake --build $(BUILD)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

$(BUILD_WEB)/wasm/build.ninja:
	$(EMSDK_ENV) emcmake cmake -S . -B $(BUILD_WEB)/wasm -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DTORVO_BUILD_WEB=ON -DTORVO_BUILD_GUI=OFF -DTORVO_BUILD_CLI=OFF -DTORVO_BUILD_TESTS=OFF \
	  -DTORVO_BUILD_BENCH=OFF $(CMAKE_FLAGS)

web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund

web: deps-web $(BUILD_WEB)/wasm/build.ninja web/node_modules/.package-lock.json
	$(EMSDK_ENV) cmake --build $(BUILD_WEB)/wasm
	cd web && npx tsc --noEmit -p .
	node web/tools/build_site.mjs --wasm $(BUILD_WEB)/wasm/web --out $(BUILD_WEB)/site \
	  --icon res/icons/hicolor/scalable/apps/torvo-pll-filter.svg

serve-web: web
	node web/tools/serve.mjs --root $(BUILD_WEB)/site --port $(PORT)

# The page in Chromium; the command line gives the texts it must show.
test-web: web $(BUILD)/build.ninja
	cmake --build $(BUILD) --target torvo-pll
	cd web && TORVO_SITE=$(abspath $(BUILD_WEB)/site) TORVO_WASM=$(abspath $(BUILD_WEB)/wasm/web) \
	  TORVO_CLI=$(abspath $(BUILD)/cli/torvo-pll) \
	  node --test --test-concurrency=1 tests/

bench-web: web
	node bench/web/bench.mjs --site $(BUILD_WEB)/site --wasm $(BUILD_WEB)/wasm/web
	node bench/web/analysis_bench.mjs --site $(BUILD_WEB)/site

# torvo-pll.exe, cross-built, and the zip for Windows users beside the Linux build's results.
# -O2 as on Linux: at -O3 GCC 12 warns falsely of overlapping copies inside std::string.
$(BUILD_WIN)/build.ninja:
	cmake -S . -B $(BUILD_WIN) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTORVO_BUILD_GUI=OFF -DTORVO_BUILD_TESTS=OFF \
	  -DTORVO_BUILD_BENCH=OFF -DTORVO_PACKAGE_DIR=$(abspath $(BUILD)) $(CMAKE_FLAGS)

windows: deps-run deps-windows $(BUILD_WIN)/build.ninja
	cmake --build $(BUILD_WIN) --target windows_zip

# The command-line cases of the Linux program run against torvo-pll.exe under Wine, with the
# Windows specifics and the comparison of many designs with the Linux program's.
test-windows: windows $(BUILD)/build.ninja
	cmake --build $(BUILD) --target torvo-pll cli_end_to_end_tests
	tests/cli/windows_exe_test.sh $(BUILD_WIN)/torvo-pll.exe $(BUILD)/torvo-pll-$(VERSION)-windows-x64.zip
	@# A new Wine prefix takes some seconds and talks on standard error: made before the cases.
	@start=$$(date +%s); \
	$(WINE) wineboot --init >/dev/null 2>&1; \
	TORVO_PLL_WINDOWS_COMMAND="$(WINE) $(abspath $(BUILD_WIN))/torvo-pll.exe" \
	  $(BUILD)/tests/cli/cli_end_to_end_tests; status=$$?; \
	echo "Wine stage: $$(( $$(date +%s) - start )) s"; exit $$status

# -O1 with line tables only: all the sanitizers need for their checks and reports, and half the
# compile time of -O2 -g.
test-sanitize:
	cmake -S . -B $(BUILD_SAN) -G Ninja -DTORVO_SANITIZE=ON -DTORVO_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN)
	cd $(BUILD_SAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -LE nosanitize

test-fuzz:
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTORVO_BUILD_FUZZ=ON \
	  -DTORVO_BUILD_GUI=OFF -DTORVO_BUILD_TESTS=OFF -DTORVO_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_FUZZ)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run_all.sh $(BUILD_FUZZ)/fuzz

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_WEB) $(BUILD_WIN)
