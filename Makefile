# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
GENERATOR ?= Ninja
export XDG_RUNTIME_DIR := $(or $(XDG_RUNTIME_DIR),$(CURDIR)/$(BUILD)/runtime)

.PHONY: deps configure build test check run tour bench fuzz install clean

deps:
	@scripts/install-deps

configure: deps
	@mkdir -p $(XDG_RUNTIME_DIR) && chmod 700 $(XDG_RUNTIME_DIR)
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	@cmake --build $(BUILD)

# Every test is safe to run beside another (free loopback ports, temporary folders, offscreen).
TEST_JOBS ?= $(shell nproc)
export CTEST_PARALLEL_LEVEL := $(TEST_JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure

# The reliability lane: client, server and tests built again with AddressSanitizer and
# UndefinedBehaviorSanitizer in $(CHECK_BUILD), the whole suite run there (1,000 kills in the
# preferences kill test); fails on any sanitizer report.
CHECK_BUILD ?= build-check
check: deps
	@mkdir -p $(XDG_RUNTIME_DIR) && chmod 700 $(XDG_RUNTIME_DIR)
	@scripts/run-checks $(CHECK_BUILD)

run: build
	@scripts/run-demo $(BUILD)

tour: build
	@TAVLORA_TOUR_STEPS='$(STEPS)' scripts/run-demo $(BUILD) --tour $(or $(DIR),$(BUILD)/tour)

bench: build
	@scripts/run-benchmarks $(BUILD)

# libFuzzer targets built with clang apart from the main build; FUZZ_SECONDS per target.
fuzz: deps
	@fuzz/run $(BUILD)/fuzz $(or $(FUZZ_SECONDS),60)

# The binaries, the desktop entry, the icon and the metainfo under PREFIX (DESTDIR is honoured).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(CHECK_BUILD)
