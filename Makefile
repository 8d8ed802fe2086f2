# Two entry points for people: `make run` and `make test`. Both install what is missing first.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps ui native run test test-native test-sanitize test-ui test-e2e bench clean

all: native

deps:
	@./tools/bootstrap.sh

ui: deps
	npm run build

native: ui
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run: native
	$(BUILD)/native/quorvex

test: native
	$(MAKE) --no-print-directory test-native test-sanitize test-ui test-e2e

test-native:
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVEX_SANITIZE=ON -DQUORVEX_BUILD_APP=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

test-ui:
	QUORVEX_BUILD_DIR=$(abspath $(BUILD)) npx vitest run

test-e2e:
	QUORVEX_BUILD_DIR=$(abspath $(BUILD)) npm run test:e2e

bench: native
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	QUORVEX_BUILD_DIR=$(abspath $(BUILD)) ./bench/run-all.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) dist
