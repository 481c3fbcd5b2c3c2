# The two commands: `make run` builds and opens the calculator, `make test` builds and runs every test.
# Both install the Debian packages they need when they are missing. `make web` builds the page into
# build-web/site and `make serve-web` serves it on 127.0.0.1 (PORT=8080 unless given).

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
BUILD_FUZZ ?= build-fuzz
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
                 man-db libmpfr-dev
# The page: the core compiled to WebAssembly, its icons, and the browser its tests drive.
WEB_PACKAGES  := emscripten binaryen chromium librsvg2-bin nodejs

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
missing = $(shell for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done)

.PHONY: all build run test test-plain test-web test-sanitize test-fuzz format format-check package deps-run deps-test \
        deps-web web serve-web bench-web clean

all: build

deps-run:
	@m="$(call missing,$(RUN_PACKAGES))"; if [ -n "$$m" ]; then \
	  echo "Installing $$m"; $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$m; fi

deps-test: deps-run
	@m="$(call missing,$(TEST_PACKAGES))"; if [ -n "$$m" ]; then \
	  echo "Installing $$m"; $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$m; fi

deps-web:
	@m="$(call missing,$(WEB_PACKAGES))"; command -v npm >/dev/null || m="$$m npm"; if [ -n "$$m" ]; then \
	  echo "Installing $$m"; $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$m; fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps-run $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	./$(BUILD)/ui/torvo-pll-filter

test: deps-test format-check test-plain test-web test-sanitize test-fuzz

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
	cd web && TORVO_SITE=$(abspath $(BUILD_WEB)/site) TORVO_CLI=$(abspath $(BUILD)/cli/torvo-pll) \
	  node --test --test-concurrency=1 tests/

bench-web: web
	node bench/web/bench.mjs --site $(BUILD_WEB)/site
	node bench/web/analysis_bench.mjs --site $(BUILD_WEB)/site

test-sanitize:
	cmake -S . -B $(BUILD_SAN) -G Ninja -DTORVO_SANITIZE=ON -DTORVO_BUILD_BENCH=OFF $(CMAKE_FLAGS)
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
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_WEB)
