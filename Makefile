# The two commands of the README: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash
BUILD_DIR ?= build
TARGET ?= local
JOBS ?= $(shell nproc)

.PHONY: all deps build run test lint test-cpp test-web test-devservice test-e2e test-sanitize test-windows package-windows fuzz devservice bench clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARY_TARGET=$(TARGET)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@if [ -f devservice/package.json ]; then cd devservice && npm run --silent build; fi

run: build
	@./scripts/run-local.sh $(BUILD_DIR)/shell/tessary-desktop

devservice: deps
	cd devservice && npm run --silent build && node dist/main.js

test: build
	@./scripts/test-all.sh $(BUILD_DIR)

# Format checks and linters (C++ and TypeScript); `make test` runs them too.
lint: build
	@./scripts/lint.sh $(BUILD_DIR)

test-cpp: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The C++ tests again under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of their own.
test-sanitize: build
	@./scripts/test-sanitize.sh $(BUILD_DIR)

# The Windows shell's portable core and platform layer, cross-built with mingw-w64 and run under Wine in a
# private network namespace; the Windows libraries are built once from Debian's sources and cached.
test-windows:
	@./scripts/windows/test.sh

# The Windows program and its installer (build-windows/tessary-desktop-<version>-x64.msi).
package-windows:
	@TARGET=$(TARGET) ./scripts/windows/package.sh

# libFuzzer targets for the parsers a page or a server feeds, each for FUZZ_SECONDS (default 20).
fuzz: deps
	@./scripts/fuzz.sh

test-web: deps
	cd web && npm test

bench: build
	@./scripts/bench-all.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz build-windows dist
