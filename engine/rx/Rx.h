#pragma once

// Everything of the reactive module in one include.
#include "engine/rx/AnonymousObservable.h"
#include "engine/rx/CombineLatest.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Merge.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/SerialDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Switch.h"
