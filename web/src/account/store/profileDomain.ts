// The profile domain: the signed-in user and the school list, and the user's choice of school.
import type { SessionUser } from "../../api/contracts/userRecords";
import { expectSchools, expectUser } from "./accountAnswers";
import type { AccountCore, RefreshOptions } from "./accountCore";

export class ProfileDomain {
  constructor(private readonly core: AccountCore) {}

  load(options?: RefreshOptions): Promise<void> {
    const core = this.core;
    return core.runDomainRefresh(
      {
        domain: "profile",
        action: "refresh_profile",
        fallback: "加载账户资料失败",
        loader: async () => {
          const [user, schools] = await Promise.all([
            core.ports.userAuth.me(),
            core.ports.school.listAcademicSchools(),
          ]);
          // A null answer is shown as no user; only the hand-off to the session needs one.
          return { user: user === null ? null : expectUser(user), schools: expectSchools(schools) };
        },
        after: async (data) => {
          if (data.user !== null) await core.onUserChanged(data.user);
        },
      },
      options,
    );
  }

  updateSchool(schoolId: number | null): Promise<SessionUser> {
    const core = this.core;
    return core.guarded(async () => {
      const token = core.requireActive("profile", "update_school");
      if (schoolId !== null && !core.data("profile").schools.some((school) => school.id === schoolId)) {
        throw core.issue("profile", "update_school", "invalid_input", "请选择有效学校");
      }
      try {
        const user = expectUser(await core.ports.userAuth.updateMe({ school_id: schoolId }));
        core.ensureCurrent("update_school", token);
        core.publishDomain("profile", { issue: null, data: { ...core.data("profile"), user } });
        await core.onUserChanged(user);
        core.ensureCurrent("update_school", token);
        return user;
      } catch (error) {
        throw core.actionFailure("profile", "update_school", token, "学校保存失败", error);
      }
    });
  }
}
