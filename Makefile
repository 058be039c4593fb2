# The two commands of a fresh machine: `make run` builds and starts the
# program, `make test` builds it and runs every test. `make format` lays out
# the C++ files, `make format-check` fails when one is not laid out,
# `make lint` runs clang-tidy, `make fuzz` and `make bench` run fuzz/run.sh
# and bench/run.sh.
BUILD ?= build
# Lint reads a build of its own: a debug build, whose compile commands carry
# none of the link-time optimisation flags that clang does not know.
LINT_BUILD ?= build-lint
CMAKE_FLAGS ?=
# pipefail: a recipe that filters a tool's output still fails when the tool does.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
CLANG_FORMAT ?= clang-format-14
CLANG_TIDY ?= clang-tidy-14

.PHONY: run test deps build install clean format format-check lint fuzz bench

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD)

run: build
	./$(BUILD)/quillmar

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $$(nproc)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(LINT_BUILD)

format: deps
	git ls-files -z '*.h' '*.cc' '*.cpp' | xargs -0 $(CLANG_FORMAT) -i

# The files of .ci/format-pending are not laid out yet and are skipped.
format-check: deps
	git ls-files '*.h' '*.cc' '*.cpp' | grep -vxFf <(grep -v '^#' .ci/format-pending) \
	  | xargs -d '\n' $(CLANG_FORMAT) --dry-run --Werror

# clang-tidy counts the warnings it kept quiet in system headers; those
# counts are left out of its output. The Windows files of src/platform are
# not in the Linux build, whose compile commands it reads.
lint: deps
	cmake -S . -B $(LINT_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMAR_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(LINT_BUILD) --target quillmar_version
	git ls-files -z 'src/*.cc' 'src/*.cpp' ':!src/platform/windows/*' ':!src/cli/without_git/*' | xargs -0 -n 8 -P $$(nproc) $(CLANG_TIDY) -p $(LINT_BUILD) --quiet 2>&1 \
	  | { grep -v ' warnings generated\.$$' || true; }

fuzz: deps
	fuzz/run.sh $(FUZZ_SECONDS)

bench: deps
	bench/run.sh
