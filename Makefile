# make run   - set up what is missing, build, start the tool in your home
#              directory (RUN_DIR= for another; PLEXA_HOME is the project's data
#              directory unless you set it)
# make test  - set up, build, run every test
# make bench - benchmarks (ratios against peers measured in the same run)
# make asan  - AddressSanitizer + UndefinedBehaviorSanitizer build of the tests, run
# make clang - the same build with clang++, its tests run (CI runs it beside make test)
# make release - the Release build, nothing run (CI builds it: warnings only the
#              optimizer sees)
# make install - install under PREFIX (default /usr/local), DESTDIR honoured
# make deb   - a Debian package in $(BUILD)/ (cpack -G DEB)
# make format - lay out every C++ file as .clang-format says (a test checks it)
# make fuzz  - every fuzz target for FUZZ_TIME seconds (FUZZ_TARGETS="history menu"
#              for some of them); new inputs in $(FUZZ_BUILD)/corpus, crashes in
#              $(FUZZ_BUILD)/artifacts
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
RELEASE_BUILD ?= build-release
PREFIX ?= /usr/local
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 60
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)
RUN_DIR ?= $(or $(HOME),$(abspath $(BUILD))/run)

.PHONY: all setup build run test bench asan clang release install deb format fuzz clean

# Our own builds treat warnings as errors; a plain cmake build does not.
WERROR = -DPLEXA_WERROR=ON
# A build directory configured before the option existed gets it too.
werror = grep -qs '^PLEXA_WERROR:BOOL=ON' $(1)/CMakeCache.txt || cmake -S . -B $(1) $(WERROR) >/dev/null

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

build: setup $(BUILD)/build.ninja
	@$(call werror,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

# The tool starts in RUN_DIR (the home directory unless set), never in the
# checkout: Save Setup writes its file into the start-up directory.
run: build
	mkdir -p "$(RUN_DIR)" && cd "$(RUN_DIR)" && PLEXA_HOME="$${PLEXA_HOME-$(CURDIR)/data}" "$(abspath $(BUILD))/plexa" $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLEXA_SANITIZE=ON $(WERROR)

asan: setup $(ASAN_BUILD)/build.ninja
	@$(call werror,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -E '^e2e_'

$(CLANG_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEXA_FUZZ=OFF $(WERROR)

clang: setup $(CLANG_BUILD)/build.ninja
	@$(call werror,$(CLANG_BUILD))
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^e2e_'

$(RELEASE_BUILD)/build.ninja:
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLEXA_FUZZ=OFF $(WERROR)

release: setup $(RELEASE_BUILD)/build.ninja
	@$(call werror,$(RELEASE_BUILD))
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

deb: build
	cd $(BUILD) && cpack -G DEB

format: setup
	@bash tests/check_format.sh . --fix

bench: build
	@bash bench/run.sh $(BUILD)

fuzz: setup
	@bash fuzz/run.sh -o $(FUZZ_BUILD) -t $(FUZZ_TIME) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
