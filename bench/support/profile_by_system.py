#!/usr/bin/env python3
"""Splits a perf profile of bench_gameplay_frame into the gameplay frame's systems.

    perf record -F 1999 --call-graph dwarf,32768 -o frame.data \
        build/bench/bench_gameplay_frame --benchmark_filter='^Level01$' --benchmark_min_time=4
    perf script -i frame.data -F comm,tid,time,ip,sym --no-inline | c++filt > frame.txt
    bench/support/profile_by_system.py frame.txt [--leaves]

Only samples inside the timed frames count (below RunFrames). A sample belongs to the outermost
frame of its stack that names a system, so the rays a view cone casts count as sight, not as
physics; the generic layers (dispatch, transforms, tasks, time) take what no system claims.
"""
import collections
import re
import sys

SYSTEMS = [
    ("physics step (Bullet, contacts, triggers)", r"PhysicsWorld::Step|btDiscreteDynamicsWorld"),
    ("character controller moves", r"CharacterController::|PhysicsWorld::SweepController|PhysicsWorld::Depenetrate"),
    ("sight cones (view fans, sight checks)", r"LineOfSightView::|ViewCone::"),
    ("bullet sweeps", r"ProjectileView::"),
    ("navigation (agents, paths)", r"PlayerControllerNavigationAgent::|Seeker::|NavigationWorld::|NavMeshQuery"),
    ("animation (animator, rigs, IK)", r"engine::anim::|CharacterRig::|WeaponRig::"),
    ("enemy AI (states, presenters)", r"EnemyStateDriver|PatrolEnemyStateDriver|EnemyPresenter|StateMachine"),
    ("player (presenter, view, aim)", r"PlayerPresenter::|PlayerView::"),
    ("UI (canvases, HUD, bars)", r"engine::ui::|UiSystem|HealthBarView|LookAtCamera"),
    ("render list (null renderer, meshes)", r"engine::render::"),
]
GENERIC = [
    ("time and dispatcher", r"TimeProvider|Dispatcher|CountdownTimer|FPSProvider"),
    ("tasks and tweens", r"engine::task::|engine::tween::"),
    ("scene (component dispatch)", r"SceneManager::|GameObject::|Component::"),
]


def classify(stack, patterns):
    for frame in stack:
        for name, pattern in patterns:
            if pattern.search(frame):
                return name
    return None


def main():
    systems = [(n, re.compile(p)) for n, p in SYSTEMS]
    generic = [(n, re.compile(p)) for n, p in GENERIC]
    counts = collections.Counter()
    leaves = collections.defaultdict(collections.Counter)
    framed = 0

    def flush(stack):
        nonlocal framed
        rooted = list(reversed(stack))
        marks = [i for i, frame in enumerate(rooted) if "RunFrames" in frame]
        if not marks:
            return
        rooted = rooted[marks[-1] + 1:]
        framed += 1
        name = classify(rooted, systems) or classify(rooted, generic) or "other"
        counts[name] += 1
        leaves[name][stack[0][:100]] += 1

    stack = []
    with open(sys.argv[1]) as profile:
        for line in profile:
            if not line.strip():
                if stack:
                    flush(stack)
                stack = []
            elif line[0] in " \t":
                parts = line.strip().split(" ", 1)
                stack.append(parts[-1])
    if stack:
        flush(stack)
    print(f"{framed} samples inside timed frames")
    for name, count in counts.most_common():
        print(f"{100 * count / framed:5.1f}%  {name}")
    if "--leaves" in sys.argv:
        for name, _ in counts.most_common(6):
            print(f"\n{name}:")
            for leaf, count in leaves[name].most_common(6):
                print(f"   {100 * count / framed:5.1f}%  {leaf}")


if __name__ == "__main__":
    main()
