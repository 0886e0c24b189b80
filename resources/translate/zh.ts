<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>NxDialog</name>
    <message>
        <source>Manager Center</source>
        <translation>管理中心</translation>
    </message>
</context>
<context>
    <name>BaseSetNameDialog</name>
    <message>
        <source>Setting Error!</source>
        <translation>设置错误!</translation>
    </message>
</context>
<context>
    <name>NxSetNameFormCtr</name>
    <message>
        <source>Name too long! At most %1 bytes.</source>
        <translation>名称过长!最多 %1 字节。</translation>
    </message>
</context>
<context>
    <name>InfoCenterMgr</name>
    <message>
        <source>Programme Source</source>
        <translation>音源管理</translation>
    </message>
    <message>
        <source>Terminal Manage</source>
        <translation>终端管理</translation>
    </message>
    <message>
        <source>Advanced Setup </source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>User Log</source>
        <translation>日志管理</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录音管理</translation>
    </message>
</context>
<context>
    <name>InfoCenterMgrClass</name>
    <message>
        <source>Terminal Type</source>
        <translation>终端类型</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>广播终端</translation>
    </message>
    <message>
        <source>Server Mic</source>
        <translation>服务器话筒</translation>
    </message>
    <message>
        <source>Call Mic</source>
        <translation>呼叫话筒</translation>
    </message>
    <message>
        <source>Emergency Mic</source>
        <translation>应急话筒</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>采集终端</translation>
    </message>
    <message>
        <source>TTS</source>
        <translation>语音合成</translation>
    </message>
    <message>
        <source>Media Mgr</source>
        <translation>媒体管理</translation>
    </message>
    <message>
        <source>Server Group</source>
        <translation>话筒分组</translation>
    </message>
    <message>
        <source>Region Mgr</source>
        <translation>分区管理</translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Talkback Record</source>
        <translation>对讲录音</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>User name is too long: at most 19 bytes (6 Chinese characters)!</source>
        <translation>用户名过长：最多19个字节（6个汉字），请重新输入!</translation>
    </message>
    <message>
        <source>Password is too long: at most 20 characters!</source>
        <translation>密码过长：最多20个字符，请重新输入!</translation>
    </message>
</context>
<context>
    <name>NxTerTableWidgetStr</name>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>NxTipsInfo</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Delete current record?</source>
        <translation>确定删除当前记录?</translation>
    </message>
    <message>
        <source>Current user does not have permission to edit!</source>
        <translation>当前用户没有编辑权限!</translation>
    </message>
    <message>
        <source>Connection timeout!</source>
        <translation>连接超时!</translation>
    </message>
    <message>
        <source>Delete failed</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>NULL Username!</source>
        <translation>用户名为空!</translation>
    </message>
    <message>
        <source>Incorrect username or password!</source>
        <translation>用户名或密码错误!</translation>
    </message>
    <message>
        <source>Terminal can not be removed without offline!</source>
        <translation>终端不在离线状态，不能删除!</translation>
    </message>
    <message>
        <source>Terminal offline,any operation is not allowed !</source>
        <translation>终端离线，不允许任何操作!</translation>
    </message>
    <message>
        <source>Enter DIR failed, DIR does not exist,or contains illegal characters!</source>
        <translation>进入目录失败，目录不存在或含有非法字符!</translation>
    </message>
    <message>
        <source>Delete chosen media?</source>
        <translation>确定删除所选媒体?</translation>
    </message>
    <message>
        <source>Name contains illegal characters!</source>
        <translation>名称含有非法字符!</translation>
    </message>
    <message>
        <source>Can't check speaker when terminal not idle!</source>
        <translation>终端不空闲时不能检测音箱!</translation>
    </message>
    <message>
        <source>Task code is conflict!</source>
        <translation>任务编号冲突!</translation>
    </message>
    <message>
        <source>Group is full!</source>
        <translation>分组已满!</translation>
    </message>
    <message>
        <source>Automatically remove the mic has been added to other group</source>
        <translation>自动移除已加入其他分组的话筒</translation>
    </message>
    <message>
        <source>Password will be Reset to 480917,are you sure?</source>
        <translation>密码将重置为480917，确定吗?</translation>
    </message>
    <message>
        <source>This Group have LowerGroup,can not be delete!</source>
        <translation>该分组有下级分组，不能删除!</translation>
    </message>
    <message>
        <source>Slave has been defined!</source>
        <translation>从机已定义!</translation>
    </message>
    <message>
        <source>Please select a master terminal on your right widget!</source>
        <translation>请在右侧选择一个主终端!</translation>
    </message>
    <message>
        <source>Please select a slave terminal on your left widget!</source>
        <translation>请在左侧选择一个从终端!</translation>
    </message>
    <message>
        <source>Please select one or more speakcheck!</source>
        <translation>请选择一个或多个音箱检测!</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Is PPT</source>
        <translation>是否按键通话</translation>
    </message>
    <message>
        <source>Is AEC</source>
        <translation>是否回声消除</translation>
    </message>
    <message>
        <source>Off Line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>工作中</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Set Name</source>
        <translation>设置名称</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
</context>
</TS>
