// CParallelTaskRep: a unit of work for a task pool (task_pool.h), and its
// handle CParallelTask.
//
// Counts are locked (ref_count.h): a worker may release a task while the
// code that added it still holds a handle.
#pragma once

#include "mt/libraries/mtbase/ref_count.h"

namespace MTBase {

class CParallelTaskRep : public CBodyBase {
  public:
    ~CParallelTaskRep() override = default;

    // Runs on a worker thread.
    virtual void Run() = 0;
    // True when this task should leave the queue before `other`.
    virtual bool GoesBefore(const CParallelTaskRep& other) const = 0;
};

using CParallelTask = CBodyHandle<CParallelTaskRep>;

}  // namespace MTBase
