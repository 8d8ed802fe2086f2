# Two entry points for people: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

# Where the system's Node is too old or missing, the bootstrap puts a pinned one here: every npm,
# npx and node step below runs it.
export PATH := $(CURDIR)/.node/bin:$(PATH)

.PHONY: all deps ui native run lint format test test-native test-sanitize test-ui test-e2e bench clean

all: native

deps:
	@./tools/bootstrap.sh

# The interface is built again only when one of its inputs changed: rewriting dist/ would make the
# native build compress the asset table again and relink. Folders count too, so a removed file is
# noticed. The type check covers every TypeScript file of the repository, and has a stamp of its own,
# so a changed test is checked without rebuilding dist/.
UI_INPUTS    := ui/. tools/pdf-library/. $(shell find ui tools/pdf-library -mindepth 1) package.json package-lock.json \
                vite.config.ts tsconfig.json $(wildcard node_modules/.bootstrap-lock)
TYPED_INPUTS := $(UI_INPUTS) $(shell find tests tools bench -name '*.ts') $(wildcard *.ts)
TYPECHECKED  := $(BUILD)/typecheck.stamp

ui: $(TYPECHECKED) dist/index.html

$(TYPECHECKED): $(TYPED_INPUTS) | deps
	npx tsc -p tsconfig.json --noEmit
	@mkdir -p $(@D) && touch $@

dist/index.html: $(UI_INPUTS) | deps $(TYPECHECKED)
	npx vite build

# Configured once; `cmake --build` configures again by itself when a CMake file changes. A new
# build folder uses Ninja where it is installed: it finds an up-to-date tree in a fraction of the
# time Make needs.
GENERATOR := $(if $(shell command -v ninja),-G Ninja)
CONFIGURE = if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS); \
	elif [ -n "$(CMAKE_ARGS)" ]; then cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS); fi

native: ui
	@$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# Only the program itself: nothing is rebuilt or relinked when nothing changed.
run: ui
	@$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target quorvex
	$(BUILD)/native/quorvex

# The project's own C++, not what a build folder generated.
CXX_SOURCES = find native bench \( -name '*.cpp' -o -name '*.h' \) -print0

# Formatting (Prettier for every script, the page scripts under native/ among them; clang-format for
# the native side) and ESLint's rules, among them the one-way imports between the interface's
# folders. `make format` rewrites.
# Both caches live in node_modules/.cache and know the configuration they were made with.
lint: deps
	npx prettier --check --cache --log-level warn .
	npx eslint --max-warnings 0 --cache --cache-location node_modules/.cache/eslint/ .
	$(CXX_SOURCES) | xargs -0 clang-format --dry-run --Werror

format: deps
	npx prettier --write --log-level warn .
	$(CXX_SOURCES) | xargs -0 clang-format -i

test: lint native
	$(MAKE) --no-print-directory test-native test-sanitize test-ui test-e2e

test-native:
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) $(if $(wildcard $(SAN_BUILD)/CMakeCache.txt),,$(GENERATOR)) \
	  -DCMAKE_BUILD_TYPE=Debug -DQUORVEX_SANITIZE=ON -DQUORVEX_BUILD_APP=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# Each layer builds what it runs first: the interface tests read dist/ and drive the SQL command set
# through sql-bridge; the end-to-end tests start both programs and read a database with sql-bridge.
test-ui: ui
	@$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target sql-bridge
	QUORVEX_BUILD_DIR=$(abspath $(BUILD)) npx vitest run

test-e2e: ui
	@$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target quorvex quorvex-e2e sql-bridge
	QUORVEX_BUILD_DIR=$(abspath $(BUILD)) npm run test:e2e

bench: native
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	QUORVEX_BUILD_DIR=$(abspath $(BUILD)) ./bench/run-all.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) dist
