import { useId, useState, type ChangeEvent } from "react";

export interface PasswordFieldsProps {
  username: string;
  password: string;
  onUsernameChange(event: ChangeEvent<HTMLInputElement>): void;
  onPasswordChange(event: ChangeEvent<HTMLInputElement>): void;
  disabled: boolean;
}

/** The account and password of the local build's sign-in; the password can be shown while typing. */
export function PasswordFields({
  username,
  password,
  onUsernameChange,
  onPasswordChange,
  disabled,
}: PasswordFieldsProps) {
  const usernameId = useId();
  const passwordId = useId();
  const [passwordShown, setPasswordShown] = useState(false);
  return (
    <>
      <div className="desktop-login-field">
        <label htmlFor={usernameId}>账号</label>
        <input
          id={usernameId}
          value={username}
          onChange={onUsernameChange}
          placeholder="请输入本地账号"
          autoComplete="username"
          disabled={disabled}
        />
      </div>
      <div className="desktop-login-field">
        <label htmlFor={passwordId}>密码</label>
        <div className="desktop-login-password">
          <input
            id={passwordId}
            type={passwordShown ? "text" : "password"}
            value={password}
            onChange={onPasswordChange}
            placeholder="请输入密码"
            autoComplete="current-password"
            disabled={disabled}
          />
          <button
            type="button"
            aria-pressed={passwordShown}
            onClick={() => setPasswordShown((shown) => !shown)}
            disabled={disabled}
          >
            {passwordShown ? "隐藏" : "显示"}
          </button>
        </div>
      </div>
    </>
  );
}
