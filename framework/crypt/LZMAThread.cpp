/*
 * Runs one file job on a thread of its own and reports its end from the frame loop. Create stores
 * the job on an object that survives scene loads, Start launches the worker, and Update polls a
 * flag until the outcome is stored, then joins, notifies and destroys the object.
 */
#include "framework/crypt/LZMAThread.h"

#include "engine/runtime/Debug.h"

namespace NORVA {

ENGINE_IMPLEMENT_TYPE(LZMAThread)

void LZMAThread::Reflect(engine::TypeBuilder<LZMAThread>& b) { b.Field("mName", &LZMAThread::mName); }

// Destroying a std::thread that is still joinable terminates the program, so this blocks until the
// job returns.
LZMAThread::~LZMAThread() { Join(); }

void LZMAThread::Join() {
    if (mThread.joinable()) mThread.join();
}

LZMAThread* LZMAThread::Create(const std::string& name, Job job, Outcome onfinished, const std::string& inFile,
                               const std::string& outFile) {
    engine::GameObject* go = engine::GameObject::Create("__LZMAThread__");
    engine::Object::DontDestroyOnLoad(go);
    auto* t = go->AddComponent<LZMAThread>();
    t->mName = name;
    t->mJob = std::move(job);
    t->mOutcome = std::move(onfinished);
    t->mFilePaths = {inFile, outFile};
    return t;
}

void LZMAThread::Start() {
    if (mThread.joinable() || !mJob) return;
    // The worker owns copies of what it reads; it writes only its outcome and
    // never lets an exception leave the thread.
    mThread = std::thread([this, job = mJob, paths = mFilePaths] {
        bool ok = false;
        std::string error;
        try {
            ok = job(paths, error);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown failure";
        }
        mSucceeded = ok;
        mError = std::move(error);
        // This store must stay last: it pairs with the acquire in Update, which may read the two
        // result fields only after it.
        mDone.store(true, std::memory_order_release);
    });
}

void LZMAThread::Update() {
    if (!mDone.load(std::memory_order_acquire)) return;
    Join();
    if (!mSucceeded) engine::Debug::LogError("LZMAThread '" + mName + "': " + mError);
    // Listeners may destroy this component, so the values needed after the first call are copied
    // to locals.
    engine::Ref<LZMAThread> self(this);
    const std::string name = mName;
    const bool ok = mSucceeded;
    const std::string error = mError;
    Outcome outcome = std::move(mOutcome);
    mOutcome = nullptr;
    onFinished.Invoke(name);
    if (outcome) outcome(name, ok, error);
    if (LZMAThread* t = self.Get()) engine::Object::DestroyImmediate(t->GetGameObject());
}

}  // namespace NORVA
