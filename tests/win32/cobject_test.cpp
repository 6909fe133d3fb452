/*
 * Checks run-time class information: kind tests, a checked cast, and creation from a class object
 * or from a name. The local classes cover a class that is only dynamic, one that can also be
 * created, and one whose constructor throws. The tests find them by name without any registering
 * call of their own.
 */
#include "win32/afxcoll.h"
#include "win32/cobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CFailing : public CObject {
    DECLARE_DYNCREATE(CFailing)
public:
    // CreateObject has to turn this exception into a null result instead of letting it reach the
    // caller.
    CFailing() { throw std::runtime_error("no"); }
};
IMPLEMENT_DYNCREATE(CFailing, CObject)

} // namespace

TEST(RuntimeClasses, IsKindOfWorksOnAPlainCObject) {
    // The object is held as a plain CObject, so the answers below must come from the object itself
    // and not from the pointer's type.
    std::unique_ptr<CObject> circle(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_NE(DYNAMIC_DOWNCAST(CShape, circle.get()), nullptr);

    // Classes without a run-time class of their own answer CObject's.
    CStringArray texts;
    const CObject& plain = texts;
    EXPECT_EQ(plain.GetRuntimeClass(), RUNTIME_CLASS(CObject));
    EXPECT_TRUE(plain.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(plain.IsKindOf(RUNTIME_CLASS(CShape)));
}

TEST(RuntimeClasses, CreatedByNameWhenDynamicallyCreatable) {
    EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    std::unique_ptr<CObject> c(CRuntimeClass::CreateObject("CCircle"));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);     // not creatable
    EXPECT_EQ(CRuntimeClass::CreateObject("CFailing"), nullptr);   // construction threw
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuch"), nullptr);
    // The cast makes the null a class name argument, which is answered like an unknown name.
    EXPECT_EQ(CRuntimeClass::CreateObject(static_cast<LPCSTR>(nullptr)), nullptr);
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
}
