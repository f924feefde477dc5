# make run   - set up what is missing, build, start the tool
# make test  - set up, build, run every test
# make bench - benchmarks (ratios against peers measured in the same run)
# make asan  - AddressSanitizer + UndefinedBehaviorSanitizer build of the tests, run
# make clang - the same build with clang++, its tests run (CI runs it beside make test)
# make format - lay out every C++ file as .clang-format says (a test checks it)
# make fuzz  - every fuzz target for FUZZ_TIME seconds (FUZZ_TARGETS="history menu"
#              for some of them); new inputs in $(FUZZ_BUILD)/corpus, crashes in
#              $(FUZZ_BUILD)/artifacts
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME ?= 60
FUZZ_TARGETS ?=
JOBS ?= $(shell nproc)

.PHONY: all setup build run test bench asan clang format fuzz clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/plexa $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLEXA_SANITIZE=ON

asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) -E '^e2e_'

$(CLANG_BUILD)/build.ninja:
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLEXA_FUZZ=OFF

clang: setup $(CLANG_BUILD)/build.ninja
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^e2e_'

format: setup
	@bash tests/check_format.sh . --fix

bench: build
	@bash bench/run.sh $(BUILD)

fuzz: setup
	@bash fuzz/run.sh -o $(FUZZ_BUILD) -t $(FUZZ_TIME) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD)
